// Word and Excel packages made by a test: the zip archive is written byte by byte, so that a part can hold
// anything, of any size, and its headers can tell a size it does not have.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrik::testing {

struct Package_part {
    std::string m_name;
    std::string m_deflated;  // raw deflate data
    std::uint32_t m_crc = 0;
    std::uint64_t m_size = 0;  // the bytes it unpacks to
};

// lk_bytes as raw deflate data, ended by lk_flush: Z_FINISH ends the data, Z_FULL_FLUSH leaves it open
// and standing alone, so that it can be repeated.
inline std::string Deflate(const std::string& lk_bytes, int lk_flush) {
    z_stream wkl_stream{};
    if (deflateInit2(&wkl_stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string wkl_out(deflateBound(&wkl_stream, lk_bytes.size()) + 16, '\0');
    wkl_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(lk_bytes.data()));
    wkl_stream.avail_in = static_cast<uInt>(lk_bytes.size());
    wkl_stream.next_out = reinterpret_cast<Bytef*>(wkl_out.data());
    wkl_stream.avail_out = static_cast<uInt>(wkl_out.size());
    const int wkl_result = deflate(&wkl_stream, lk_flush);
    if (wkl_result != (lk_flush == Z_FINISH ? Z_STREAM_END : Z_OK)) throw std::runtime_error("deflate");
    wkl_out.resize(wkl_stream.total_out);
    deflateEnd(&wkl_stream);
    return wkl_out;
}

inline uLong Crc_of(const std::string& lk_bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(lk_bytes.data()), static_cast<uInt>(lk_bytes.size()));
}

// lk_bytes deflated.
inline Package_part Deflated_part(const std::string& lk_name, const std::string& lk_bytes) {
    return {lk_name, Deflate(lk_bytes, Z_FINISH), static_cast<std::uint32_t>(Crc_of(lk_bytes)),
            lk_bytes.size()};
}

// lk_cnt_mib mebibytes of lk_byte in little room: one deflated mebibyte, flushed so that it stands alone,
// repeated, then an empty last block.
inline Package_part Repeated_part(const std::string& lk_name, char lk_byte, std::uint64_t lk_cnt_mib) {
    const std::string wkl_mib(std::size_t{1} << 20, lk_byte);
    const std::string wkl_chunk = Deflate(wkl_mib, Z_FULL_FLUSH);
    const uLong wkl_crc_mib = Crc_of(wkl_mib);
    Package_part wkl_part{lk_name, {}, 0, lk_cnt_mib << 20};
    uLong wkl_crc = 0;
    for (std::uint64_t wkl_i = 0; wkl_i < lk_cnt_mib; ++wkl_i) {
        wkl_part.m_deflated += wkl_chunk;
        wkl_crc = crc32_combine(wkl_crc, wkl_crc_mib, static_cast<z_off_t>(wkl_mib.size()));
    }
    wkl_part.m_deflated += std::string("\x03\x00", 2);
    wkl_part.m_crc = static_cast<std::uint32_t>(wkl_crc);
    return wkl_part;
}

// A zip archive of the parts in order; lk_size_told, when not 0, is the unpacked size every header tells.
inline void Write_package(const std::filesystem::path& lk_path, const std::vector<Package_part>& lk_parts,
                          std::uint32_t lk_size_told = 0) {
    std::string wkl_bytes;
    std::string wkl_directory;
    const auto Put = [](std::string& lk_to, std::uint64_t lk_value, int lk_cnt_bytes) {
        for (int wkl_b = 0; wkl_b < lk_cnt_bytes; ++wkl_b)
            lk_to += static_cast<char>((lk_value >> (8 * wkl_b)) & 0xFF);
    };
    for (const Package_part& wkl_part : lk_parts) {
        const std::uint64_t wkl_offset = wkl_bytes.size();
        const std::uint64_t wkl_size = lk_size_told != 0 ? lk_size_told : wkl_part.m_size;
        // Version 2.0, no flags, deflated, no time; crc, packed and unpacked sizes, name length, no extra
        // field.
        const auto Common = [&](std::string& lk_to) {
            Put(lk_to, 20, 2);
            Put(lk_to, 0, 2);
            Put(lk_to, 8, 2);
            Put(lk_to, 0, 4);
            Put(lk_to, wkl_part.m_crc, 4);
            Put(lk_to, wkl_part.m_deflated.size(), 4);
            Put(lk_to, wkl_size, 4);
            Put(lk_to, wkl_part.m_name.size(), 2);
            Put(lk_to, 0, 2);
        };
        Put(wkl_bytes, 0x04034b50, 4);
        Common(wkl_bytes);
        wkl_bytes += wkl_part.m_name + wkl_part.m_deflated;
        Put(wkl_directory, 0x02014b50, 4);
        Put(wkl_directory, 20, 2);
        Common(wkl_directory);
        // No comment, disk 0, no attributes, where the local header stands.
        Put(wkl_directory, 0, 2);
        Put(wkl_directory, 0, 2);
        Put(wkl_directory, 0, 2);
        Put(wkl_directory, 0, 4);
        Put(wkl_directory, wkl_offset, 4);
        wkl_directory += wkl_part.m_name;
    }
    const std::uint64_t wkl_offset_directory = wkl_bytes.size();
    wkl_bytes += wkl_directory;
    Put(wkl_bytes, 0x06054b50, 4);
    Put(wkl_bytes, 0, 4);
    Put(wkl_bytes, lk_parts.size(), 2);
    Put(wkl_bytes, lk_parts.size(), 2);
    Put(wkl_bytes, wkl_directory.size(), 4);
    Put(wkl_bytes, wkl_offset_directory, 4);
    Put(wkl_bytes, 0, 2);
    std::ofstream(lk_path, std::ios::binary) << wkl_bytes;
}

// lk_inner at the bottom of lk_depth elements lk_element nested in one another.
inline std::string Nested(const std::string& lk_element, const std::string& lk_inner, int lk_depth) {
    std::string wkl_xml;
    wkl_xml.reserve(static_cast<std::size_t>(lk_depth) * (2 * lk_element.size() + 5) + lk_inner.size());
    for (int wkl_i = 0; wkl_i < lk_depth; ++wkl_i) wkl_xml += "<" + lk_element + ">";
    wkl_xml += lk_inner;
    for (int wkl_i = 0; wkl_i < lk_depth; ++wkl_i) wkl_xml += "</" + lk_element + ">";
    return wkl_xml;
}

inline const char* const kRelationship_office =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

// The package's relationship to its main part.
inline Package_part Main_relationship(const std::string& lk_target) {
    return Deflated_part(
        "_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
            std::string(kRelationship_office) + "\" Target=\"" + lk_target + "\"/></Relationships>");
}

// A Word document whose body holds lk_body (WordprocessingML, prefix w).
inline std::vector<Package_part> Word_parts(const std::string& lk_body) {
    return {
        Main_relationship("word/document.xml"),
        Deflated_part("word/document.xml",
                      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                      "<w:body>" +
                          lk_body + "</w:body></w:document>")};
}

// A workbook of one sheet whose sheetData holds lk_rows.
inline std::vector<Package_part> Excel_parts(const std::string& lk_rows) {
    const std::string wkl_main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    return {Main_relationship("xl/workbook.xml"),
            Deflated_part(
                "xl/workbook.xml",
                "<workbook xmlns=\"" + wkl_main +
                    "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                    "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"),
            Deflated_part(
                "xl/_rels/workbook.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"),
            Deflated_part("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + wkl_main + "\"><sheetData>" +
                                                          lk_rows + "</sheetData></worksheet>")};
}

}  // namespace tavrik::testing
