/*
 * Keeps the processed-document record as two position-paired vectors of names and kinds, appended
 * in processing order and read back by checked index. Read_Write checks the class format version
 * in both directions, then writes or reads the two counted lists. Reading appends to what is
 * already held and weighs the stored counts against the bytes left in the file.
 */
#include "engine/input/file_bunsyou.h"

#include "foundation/error_report.h"
#include "foundation/record_file.h"
#include "platform/code_page.h"

namespace tavrik {

// The answer is the new document's index plus one: the first document added answers 1 and sits at
// index 0.
int class_file_bunsyou::Add_file(const std::string& lk_1_name_file, int lk_2_kind_file) {
    m_vector_name_file.push_back(lk_1_name_file);
    m_vector_kind_file.push_back(lk_2_kind_file);
    return Ref_cnt_file();
}

void class_file_bunsyou::Check_index(int lk_1_index, const char* lk_function) const {
    // Valid indexes run from 0 to Ref_cnt_file() − 1; any other index is reported with the count
    // and ends the process.
    if (lk_1_index < 0 || lk_1_index >= Ref_cnt_file()) {
        Report_end(Form_two_ints(Report_site(lk_function),
                                 " Program logic error ( document index out of range ) ", "lk_1_index",
                                 lk_1_index, "m_vector_name_file.size()", Ref_cnt_file()));
    }
}

const std::string& class_file_bunsyou::Ref_name_file(int lk_1_index) const {
    Check_index(lk_1_index, "class_file_bunsyou::Ref_name_file");
    return m_vector_name_file[static_cast<std::size_t>(lk_1_index)];
}

int class_file_bunsyou::Ref_kind_file(int lk_1_index) const {
    Check_index(lk_1_index, "class_file_bunsyou::Ref_kind_file");
    return m_vector_kind_file[static_cast<std::size_t>(lk_1_index)];
}

int class_file_bunsyou::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    // The version must equal ms_version_io in either direction; any other version ends the process
    // before a count is touched.
    const int wkl_version_io_work = lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
    if (wkl_version_io_work != ms_version_io) {
        Report_end(Form_named_int(Report_site("class_file_bunsyou::Read_Write"),
                                  " class_file_bunsyou Read_Write m_version_io_work エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    // Every direction other than reading writes, in the order reading expects: name count, names,
    // kind count, kinds.
    if (lk_1_direction != kDirection_read) {
        std::int32_t wkl_cnt_name = Ref_cnt_file();
        lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_name, "m_vector_name_file.size()");
        for (std::string& wkl_name : m_vector_name_file) {
            lk_2_file.Read_Write_CString(lk_1_direction, wkl_name, "m_vector_name_file");
        }
        std::int32_t wkl_cnt_kind = static_cast<std::int32_t>(m_vector_kind_file.size());
        lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_kind, "m_vector_kind_file.size()");
        for (std::int32_t& wkl_kind : m_vector_kind_file) {
            lk_2_file.Read_Write_int(lk_1_direction, wkl_kind, "m_vector_kind_file");
        }
        return 1;
    }

    // A damaged count must not grow the vectors past the file: each item read checks what is left.
    std::int32_t wkl_cnt_name = 0;
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_name, "m_vector_name_file.size()");
    // Each name takes at least its two length bytes.
    lk_2_file.Check_count_left(wkl_cnt_name, 0, 2, "m_vector_name_file.size()",
                               "class_file_bunsyou::Read_Write");
    for (std::int32_t wkl_i = 0; wkl_i < wkl_cnt_name; ++wkl_i) {
        std::string wkl_name;
        lk_2_file.Read_Write_CString(lk_1_direction, wkl_name, "m_vector_name_file");
        // Appending means a record that already holds documents gets the file's documents after
        // its own, at higher indexes.
        m_vector_name_file.push_back(std::move(wkl_name));
    }
    std::int32_t wkl_cnt_kind = 0;
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_kind, "m_vector_kind_file.size()");
    // Names and kinds pair up by position; two different counts would shift every later document.
    if (wkl_cnt_kind != wkl_cnt_name) {
        lk_2_file.Report_damaged("class_file_bunsyou::Read_Write",
                                 "m_vector_kind_file.size() : " + std::to_string(wkl_cnt_kind) +
                                     " (m_vector_name_file.size() : " + std::to_string(wkl_cnt_name) + ")");
    }
    for (std::int32_t wkl_i = 0; wkl_i < wkl_cnt_kind; ++wkl_i) {
        std::int32_t wkl_kind = 0;
        lk_2_file.Read_Write_int(lk_1_direction, wkl_kind, "m_vector_kind_file");
        m_vector_kind_file.push_back(wkl_kind);
    }
    return 1;
}

}  // namespace tavrik
