/*
 * Turns each "%p" of a printf format into "%016llX" before Format passes it to snprintf.
 */
#include "foundation/format.h"

namespace tavrik::format_detail {

std::string Rewrite_pointer_conversions(const char* format) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        // "%%" is copied as a pair, so "%%p" stays a literal percent followed by "p".
        if (p[0] == '%' && p[1] == '%') {
            out += "%%";
            ++p;
        } else if (p[0] == '%' && p[1] == 'p') {
            out += "%016llX";
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace tavrik::format_detail
