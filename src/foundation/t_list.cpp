#include "foundation/t_list.h"

#include "foundation/text_helpers.h"

namespace tavrik {

void Print_frame_head(std::ostream& lk_1_stream, const std::string& lk_2_title, int lk_3_cnt_element,
                      int lk_4_function, const std::string& lk_5_separator, const Print_pass& lk_6_pass) {
    lk_1_stream << std::right << std::setw(100) << lk_2_title << "\n";
    lk_1_stream << std::setw(20) << Get_date_time() << "   要素数 : "_sj
                << Format_comma(static_cast<unsigned int>(lk_3_cnt_element)) << "\n";
    // Only the first character of the separator goes between the values of this line.
    const std::string wkl_separator_1 = lk_5_separator.substr(0, 1);
    lk_1_stream << "Print no : " << wkl_separator_1 << lk_4_function;
    if (lk_6_pass.m_sw_extra) lk_1_stream << wkl_separator_1 << lk_6_pass.m_text_extra;
    lk_1_stream << "\n";
}

}  // namespace tavrik
