// Binary record files (the dictionary): length-prefixed code page 932 strings, 16-bit characters and
// 4-byte little-endian integers, with one class header ("class Int_pair" and a format version) before
// the first record of each type. One operation per item transfers in either direction, so a record's
// Read_Write is the same code for reading and writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/error_report.h"

namespace tavrik {

template <class T>
class T_List_Save;
class No_version;

// Direction of a transfer: anything but kDirection_read writes.
enum Direction : int { kDirection_write = 1, kDirection_read = 2 };

// Open flags.
enum Record_open : int {
    kRecord_read = 0,
    kRecord_write = 1,
    kRecord_create = 0x1000,
    kRecord_keep = 0x2000,
    kRecord_text = 0x4000,
    kRecord_binary = 0x8000,
};

// One record file from Open to Close; each object keeps the class headers of its own file, so use a fresh
// object per file.
class File0_Class {
public:
    // Nothing open, counters 0, no class headers met.
    File0_Class();
    // A file still open is completed as Close would, without the close entry.
    ~File0_Class();
    File0_Class(const File0_Class&) = delete;
    File0_Class& operator=(const File0_Class&) = delete;

    // Opens the file (code page 932 name) and logs the open entry; failure is the error report. Create
    // without keep writes to a temporary file beside the old one, which Close renames over it.
    void Open(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller);
    // Closes the file and logs the byte counts; does nothing when no file is open.
    void Close();

    // A length-prefixed string (binary) or one line (text). Reading more bytes than remain in the file
    // is an error report naming the file and lk_name_field.
    void Read_Write_CString(int lk_direction, std::string& lk_text, const char* lk_name_field);
    // One UTF-16 unit, binary files only; a short read is the error report naming lk_name_field.
    void Read_Write_WCHAR(int lk_direction, char16_t& lk_unit, const char* lk_name_field);
    // A 4-byte little-endian integer; a short read is the error report naming lk_name_field.
    void Read_Write_int(int lk_direction, std::int32_t& lk_value, const char* lk_name_field);
    // The same 4 bytes read as unsigned (counters).
    void Read_Write_int(int lk_direction, std::uint32_t& lk_value, const char* lk_name_field);
    // Writes lk_cnt integers as that many Read_Write_int calls would, in one pass.
    void Write_ints(const std::uint32_t* lk_p_values, std::size_t lk_cnt);

    // The format version of a record type in this file; the class header is transferred the first time
    // the type is met (lk_3_name_class such as "class Int_pair"); reading another name is the error report.
    int Get_no_version(int lk_direction, std::string_view lk_3_name_class, int lk_version) {
        // Asked once per record, tens of millions of times: the two types asked for last (a writer
        // alternates between a record type and the pairs it holds) are compared here, in line.
        const std::size_t wkl_len = lk_3_name_class.size();
        for (const Recent_version& wkl_recent : m_recent_version) {
            const std::string& wkl_name = wkl_recent.m_name_class;
            if (wkl_len != 0 && wkl_name.size() == wkl_len &&
                std::memcmp(wkl_name.data(), lk_3_name_class.data(), wkl_len) == 0)
                return wkl_recent.m_version;
        }
        return Get_no_version_listed(lk_direction, lk_3_name_class, lk_version);
    }

    // Bytes not yet read (for checking a count before allocating); 0 when not reading.
    std::uint64_t Remaining_input() const;
    // The damaged-file report that ends the program, naming this file and lk_item (the field and what it
    // held); lk_site is the check that found the damage.
    [[noreturn]] void Report_damaged(const Report_site& lk_site, const std::string& lk_item) const;
    // A count read from the file that is below lk_cnt_min, or promises more items of lk_bytes_each bytes
    // than remain, is the damaged-file report naming lk_field.
    void Check_count_left(std::int64_t lk_cnt, std::int64_t lk_cnt_min, std::uint64_t lk_bytes_each,
                          const std::string& lk_field, const Report_site& lk_site) const;

    int m_cnt_input = 0;                                      // bytes read so far
    int m_cnt_output = 0;                                     // bytes written so far
    std::string m_name_file;                                  // as given to Open
    int m_sw_binary = 2;                                      // 1 = binary, 2 = text
    std::unique_ptr<T_List_Save<No_version>> m_list_version;  // class headers met, in file order

private:
    struct Impl;

    void Read_CString(std::string& lk_text, const char* lk_name_field);
    void Write_CString(const std::string& lk_text);
    // Exactly lk_count bytes, or the damaged-file report.
    void Read_exact(unsigned char* lk_out, std::size_t lk_count, const char* lk_name_field,
                    const char* lk_function);
    void Write_bytes(const void* lk_data, std::size_t lk_count, const char* lk_function);
    // Get_no_version past the two recent types: the list of headers met, or a new header.
    int Get_no_version_listed(int lk_direction, std::string_view lk_3_name_class, int lk_version);
    void Note_recent_version(const std::string& lk_name_class, int lk_version);

    std::unique_ptr<Impl> m_impl;
    // Two of the class headers met, the older replaced when the list answers another.
    struct Recent_version {
        std::string m_name_class;
        int m_version = 0;
    };
    Recent_version m_recent_version[2];
    int m_index_recent_next = 0;
};

}  // namespace tavrik
