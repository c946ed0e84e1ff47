#include "engine/model/document_pairs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "foundation/error_report.h"

namespace tavrik {

// A block: this head, then the pairs as bytes. A pair is
//   a varint of (step << 3 | thousands << 2 | code), where step is zigzag(document number - previous
//       document number), divided by 1000 first when it divides (thousands 1): document numbers are
//       1000 × the document plus the sheet, so the step to the next document takes one byte, not two.
//       Code 0 to 2 is the use counter minus the occurrences with a second counter of 0, and code 3 says
//       that both follow:
//   [a varint of zigzag(use counter - occurrences), a varint of the second counter,]
//   a varint of the occurrences.
// The occurrences come last, so that one more occurrence in the last pair only rewrites the block's
// last bytes. Varints are 7 bits a byte, low bits first, the high bit set on every byte but the last.
struct Document_pairs::Head {
    std::int32_t m_cnt;                 // pairs
    std::int32_t m_capacity;            // bytes of room after the head
    std::int32_t m_bytes;               // bytes in use
    std::int32_t m_offset_occurrences;  // where the last pair's occurrences start
    std::int32_t m_no_last;             // the last pair's document number
    std::uint32_t m_cnt_add_last;       // the last pair's use counter
    std::int32_t m_key_max;             // highest document number held
    std::int32_t m_sw_keys_unique;      // 0 once a copy brought a document number in twice

    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

// A compact block: this head, then the pairs' bytes as in a block. Only a list of rising, distinct
// document numbers is made compact, so what a block's head keeps besides follows from the pairs.
struct Document_pairs::Compact {
    std::int32_t m_cnt;    // pairs
    std::int32_t m_bytes;  // bytes of the pairs

    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

namespace {

constexpr int kBytes_pair_max = 24;
constexpr int kCode_explicit = 3;
// Document numbers of one sheet or text in the next document lie this far apart.
constexpr std::int64_t kStep_documents = 1000;

std::uint64_t Zigzag(std::int64_t lk_value) {
    return (static_cast<std::uint64_t>(lk_value) << 1) ^ static_cast<std::uint64_t>(lk_value >> 63);
}
std::int64_t Unzigzag(std::uint64_t lk_value) {
    return static_cast<std::int64_t>(lk_value >> 1) ^ -static_cast<std::int64_t>(lk_value & 1);
}

unsigned char* Put_varint(unsigned char* lk_p, std::uint64_t lk_value) {
    while (lk_value >= 0x80) {
        *lk_p++ = static_cast<unsigned char>(lk_value | 0x80);
        lk_value >>= 7;
    }
    *lk_p++ = static_cast<unsigned char>(lk_value);
    return lk_p;
}
const unsigned char* Get_varint(const unsigned char* lk_p, std::uint64_t& lk_value) {
    std::uint64_t wkl_value = *lk_p & 0x7F;
    for (int wkl_shift = 7; (*lk_p++ & 0x80) != 0; wkl_shift += 7)
        wkl_value |= static_cast<std::uint64_t>(*lk_p & 0x7F) << wkl_shift;
    lk_value = wkl_value;
    return lk_p;
}

// The bytes of lk_pair after a pair of document lk_no_prev into lk_p_out; answers their count and where
// in them the occurrences start.
int Encode(const Document_pair& lk_pair, int lk_no_prev, unsigned char* lk_p_out,
           int& lk_offset_occurrences) {
    const std::uint32_t wkl_occurrences = static_cast<std::uint32_t>(lk_pair.m_int_2);
    const std::int64_t wkl_extra =
        static_cast<std::int64_t>(lk_pair.m_cnt_add) - static_cast<std::int64_t>(wkl_occurrences);
    const bool wkl_sw_short = lk_pair.m_cnt_used == 0 && wkl_extra >= 0 && wkl_extra < kCode_explicit;
    const std::uint64_t wkl_code = wkl_sw_short ? static_cast<std::uint64_t>(wkl_extra) : kCode_explicit;
    const std::int64_t wkl_step = static_cast<std::int64_t>(lk_pair.m_int_1) - lk_no_prev;
    const bool wkl_sw_thousands = wkl_step % kStep_documents == 0;
    const std::uint64_t wkl_first =
        Zigzag(wkl_sw_thousands ? wkl_step / kStep_documents : wkl_step) << 3 |
        static_cast<std::uint64_t>(wkl_sw_thousands) << 2 | wkl_code;
    unsigned char* wkl_p = Put_varint(lk_p_out, wkl_first);
    if (!wkl_sw_short) {
        wkl_p = Put_varint(wkl_p, Zigzag(wkl_extra));
        wkl_p = Put_varint(wkl_p, lk_pair.m_cnt_used);
    }
    lk_offset_occurrences = static_cast<int>(wkl_p - lk_p_out);
    wkl_p = Put_varint(wkl_p, wkl_occurrences);
    return static_cast<int>(wkl_p - lk_p_out);
}

// The pair at lk_p after a pair of document lk_no_prev into lk_pair; answers the byte after it.
const unsigned char* Decode(const unsigned char* lk_p, int lk_no_prev, Document_pair& lk_pair) {
    std::uint64_t wkl_first = 0;
    lk_p = Get_varint(lk_p, wkl_first);
    const std::int64_t wkl_step = Unzigzag(wkl_first >> 3);
    lk_pair.m_int_1 = static_cast<int>(lk_no_prev + ((wkl_first & 4) != 0 ? wkl_step * kStep_documents : wkl_step));
    std::int64_t wkl_extra = static_cast<std::int64_t>(wkl_first & 3);
    std::uint64_t wkl_cnt_used = 0;
    if (wkl_extra == kCode_explicit) {
        std::uint64_t wkl_value = 0;
        lk_p = Get_varint(lk_p, wkl_value);
        wkl_extra = Unzigzag(wkl_value);
        lk_p = Get_varint(lk_p, wkl_cnt_used);
    }
    std::uint64_t wkl_occurrences = 0;
    lk_p = Get_varint(lk_p, wkl_occurrences);
    lk_pair.m_int_2 = static_cast<int>(static_cast<std::uint32_t>(wkl_occurrences));
    lk_pair.m_cnt_add = static_cast<std::uint32_t>(static_cast<std::int64_t>(wkl_occurrences) + wkl_extra);
    lk_pair.m_cnt_used = static_cast<std::uint32_t>(wkl_cnt_used);
    return lk_p;
}

}  // namespace

void Document_pairs::Report_use_wrap() {
    Int_pair wkl_record;
    wkl_record.m_cnt_add = UINT32_MAX;
    wkl_record.Add_cnt_add(1);
    std::abort();  // not reached: the record's report ends the process
}

Document_pair Document_pairs::Unpack(std::uint64_t lk_word) {
    const std::uint32_t wkl_occurrences = Packed_occurrences(lk_word);
    return Document_pair{Packed_no(lk_word), static_cast<int>(wkl_occurrences),
                         wkl_occurrences + Packed_extra(lk_word), 0};
}

std::uint64_t Document_pairs::Pack(const Document_pair& lk_pair) {
    const std::uint32_t wkl_occurrences = static_cast<std::uint32_t>(lk_pair.m_int_2);
    const std::int64_t wkl_extra =
        static_cast<std::int64_t>(lk_pair.m_cnt_add) - static_cast<std::int64_t>(wkl_occurrences);
    if (lk_pair.m_cnt_used != 0 || wkl_extra < 0 || wkl_extra > kExtra_packed_max || lk_pair.m_int_1 < 0 ||
        lk_pair.m_int_1 >= kNo_packed_end) {
        return 0;
    }
    return kTag_packed | static_cast<std::uint64_t>(wkl_extra) << 1 |
           static_cast<std::uint64_t>(lk_pair.m_int_1) << 3 |
           static_cast<std::uint64_t>(wkl_occurrences) << 32;
}

Document_pairs::Head* Document_pairs::Block() const {
    const std::uint64_t wkl_word = Word();
    if ((wkl_word & (kTag_packed | kTag_compact)) != 0) return nullptr;
    return reinterpret_cast<Head*>(static_cast<std::uintptr_t>(wkl_word));
}

Document_pairs::Compact* Document_pairs::Compact_block() const {
    const std::uint64_t wkl_word = Word();
    if ((wkl_word & (kTag_packed | kTag_compact)) != kTag_compact) return nullptr;
    return reinterpret_cast<Compact*>(static_cast<std::uintptr_t>(wkl_word & ~kTag_compact));
}

void Document_pairs::Thaw() {
    const Compact* const wkl_p_compact = Compact_block();
    if (wkl_p_compact == nullptr) return;
    // The last pair's place and fields, read from the pairs: the documents rise, so the last is the
    // highest.
    const unsigned char* const wkl_p_begin = wkl_p_compact->Bytes();
    const unsigned char* wkl_p = wkl_p_begin;
    const unsigned char* wkl_p_last = wkl_p_begin;
    int wkl_no_before_last = 0;
    Document_pair wkl_pair;
    for (int wkl_i = 0; wkl_i < wkl_p_compact->m_cnt; ++wkl_i) {
        wkl_no_before_last = wkl_pair.m_int_1;
        wkl_p_last = wkl_p;
        wkl_p = Decode(wkl_p, wkl_pair.m_int_1, wkl_pair);
    }
    unsigned char wkl_bytes[kBytes_pair_max];
    int wkl_offset_in_pair = 0;
    Encode(wkl_pair, wkl_no_before_last, wkl_bytes, wkl_offset_in_pair);
    const int wkl_bytes_pairs = wkl_p_compact->m_bytes;
    const int wkl_cnt = wkl_p_compact->m_cnt;
    Set_word(0);
    Head* const wkl_p_block = Resize(nullptr, std::max(wkl_bytes_pairs, 1));
    *wkl_p_block = Head{wkl_cnt,
                        wkl_p_block->m_capacity,
                        wkl_bytes_pairs,
                        static_cast<std::int32_t>(wkl_p_last - wkl_p_begin) + wkl_offset_in_pair,
                        wkl_pair.m_int_1,
                        wkl_pair.m_cnt_add,
                        wkl_pair.m_int_1,
                        1};
    std::copy_n(wkl_p_begin, wkl_bytes_pairs, wkl_p_block->Bytes());
}

Document_pairs::Head* Document_pairs::Make_block() {
    Thaw();
    const std::uint64_t wkl_word = Word();
    if (wkl_word != 0 && (wkl_word & kTag_packed) == 0) return Block();
    Set_word(0);
    Head* wkl_p_block = Resize(nullptr, kCapacity_first);
    *wkl_p_block = Head{0, kCapacity_first, 0, 0, 0, 0, INT_MIN, 1};
    if (wkl_word != 0) Append(Unpack(wkl_word));
    return Block();
}

Document_pairs::Head* Document_pairs::Resize(Head* lk_p_block, int lk_capacity) {
    auto* wkl_p_block =
        static_cast<Head*>(std::realloc(lk_p_block, sizeof(Head) + static_cast<std::size_t>(lk_capacity)));
    if (wkl_p_block == nullptr) {
        Report_end(Form_named_int(Report_site("Document_pairs::Add"), "  memory get error  ", "lk_capacity",
                                  lk_capacity));
    }
    wkl_p_block->m_capacity = lk_capacity;
    Set_word(reinterpret_cast<std::uintptr_t>(wkl_p_block));
    return wkl_p_block;
}

Document_pairs::Head* Document_pairs::With_room(Head* lk_p_block, int lk_bytes) {
    // Blocks double as pairs arrive: appends stay amortised constant.
    if (lk_bytes <= lk_p_block->m_capacity) return lk_p_block;
    return Resize(lk_p_block, std::max(lk_p_block->m_capacity * 2, lk_bytes));
}

Document_pairs::Head* Document_pairs::Splice(Head* lk_p_block, int lk_offset, int lk_len_old,
                                             const unsigned char* lk_p_bytes, int lk_len_new) {
    const int wkl_bytes_new = lk_p_block->m_bytes - lk_len_old + lk_len_new;
    lk_p_block = With_room(lk_p_block, wkl_bytes_new);
    unsigned char* wkl_p = lk_p_block->Bytes() + lk_offset;
    if (lk_len_new != lk_len_old) {
        std::memmove(wkl_p + lk_len_new, wkl_p + lk_len_old,
                     static_cast<std::size_t>(lk_p_block->m_bytes - lk_offset - lk_len_old));
    }
    std::memcpy(wkl_p, lk_p_bytes, static_cast<std::size_t>(lk_len_new));
    lk_p_block->m_bytes = wkl_bytes_new;
    return lk_p_block;
}

void Document_pairs::Append(const Document_pair& lk_pair) {
    if (Word() == 0) {
        const std::uint64_t wkl_packed = Pack(lk_pair);
        if (wkl_packed != 0) {
            Set_word(wkl_packed);
            return;
        }
    }
    Head* wkl_p_block = Make_block();
    unsigned char wkl_bytes[kBytes_pair_max];
    int wkl_offset_occurrences = 0;
    const int wkl_len = Encode(lk_pair, wkl_p_block->m_cnt == 0 ? 0 : wkl_p_block->m_no_last, wkl_bytes,
                               wkl_offset_occurrences);
    const int wkl_offset = wkl_p_block->m_bytes;
    // At the end nothing moves: the few bytes are copied after the last pair (tens of millions of pairs
    // are appended so).
    wkl_p_block = With_room(wkl_p_block, wkl_offset + wkl_len);
    std::copy_n(wkl_bytes, wkl_len, wkl_p_block->Bytes() + wkl_offset);
    wkl_p_block->m_bytes = wkl_offset + wkl_len;
    Head& wkl_head = *wkl_p_block;
    wkl_head.m_offset_occurrences = wkl_offset + wkl_offset_occurrences;
    wkl_head.m_no_last = lk_pair.m_int_1;
    wkl_head.m_cnt_add_last = lk_pair.m_cnt_add;
    wkl_head.m_key_max = std::max(wkl_head.m_key_max, lk_pair.m_int_1);
    ++wkl_head.m_cnt;
}

bool Document_pairs::Add_to_last(int lk_no_file_bunsyou, std::uint32_t lk_cnt) {
    Thaw();
    const std::uint64_t wkl_word = Word();
    if ((wkl_word & kTag_packed) != 0) {
        if (Packed_no(wkl_word) != lk_no_file_bunsyou ||
            std::uint64_t{Packed_occurrences(wkl_word)} + Packed_extra(wkl_word) + lk_cnt > UINT32_MAX)
            return false;
        Set_word(wkl_word + (std::uint64_t{lk_cnt} << 32));
        return true;
    }
    Head* const wkl_p_block = Block();
    if (wkl_p_block == nullptr || wkl_p_block->m_cnt == 0 || wkl_p_block->m_sw_keys_unique == 0 ||
        wkl_p_block->m_no_last != lk_no_file_bunsyou)
        return false;
    if (wkl_p_block->m_cnt_add_last == UINT32_MAX) Report_use_wrap();
    if (std::uint64_t{wkl_p_block->m_cnt_add_last} + lk_cnt > UINT32_MAX) return false;
    wkl_p_block->m_cnt_add_last += lk_cnt;
    // Only the occurrences, the block's last bytes, change.
    const int wkl_offset = wkl_p_block->m_offset_occurrences;
    unsigned char* const wkl_p_occurrences = wkl_p_block->Bytes() + wkl_offset;
    std::uint64_t wkl_occurrences = 0;
    Get_varint(wkl_p_occurrences, wkl_occurrences);
    unsigned char wkl_bytes[kBytes_pair_max];
    const int wkl_len = static_cast<int>(
        Put_varint(wkl_bytes, static_cast<std::uint32_t>(wkl_occurrences + lk_cnt)) - wkl_bytes);
    if (wkl_len == wkl_p_block->m_bytes - wkl_offset) {
        // Nearly always: the count keeps its length and is rewritten where it stands.
        std::copy_n(wkl_bytes, wkl_len, wkl_p_occurrences);
    } else {
        Splice(wkl_p_block, wkl_offset, wkl_p_block->m_bytes - wkl_offset, wkl_bytes, wkl_len);
    }
    return true;
}

void Document_pairs::Add_occurrences(int lk_no_file_bunsyou, std::uint32_t lk_cnt) {
    // Once the first occurrence has made the document's pair the last one, the rest go in one step; near
    // a counter's end they go one at a time, so that the report comes at the same occurrence.
    while (lk_cnt != 0) {
        if (Add_to_last(lk_no_file_bunsyou, lk_cnt)) return;
        Add_occurrence(lk_no_file_bunsyou);
        --lk_cnt;
    }
}

void Document_pairs::Add_occurrences_in_order(const Document_count* lk_p_counts, std::size_t lk_cnt_documents,
                                              Key_arena* lk_p_arena) {
    const auto Rising = [&] {
        for (std::size_t wkl_i = 0; wkl_i < lk_cnt_documents; ++wkl_i) {
            if (lk_p_counts[wkl_i].m_cnt == 0) return false;
            if (wkl_i > 0 && lk_p_counts[wkl_i].m_no_file_bunsyou <= lk_p_counts[wkl_i - 1].m_no_file_bunsyou)
                return false;
        }
        return true;
    };
    constexpr std::size_t kCnt_documents_max = INT_MAX / kBytes_pair_max;
    if (lk_cnt_documents < 2 || lk_cnt_documents > kCnt_documents_max || Word() != 0 || !Rising()) {
        for (std::size_t wkl_i = 0; wkl_i < lk_cnt_documents; ++wkl_i)
            Add_occurrences(lk_p_counts[wkl_i].m_no_file_bunsyou, lk_p_counts[wkl_i].m_cnt);
        return;
    }
    // Each document a pair (document, n) with n uses, appended after the one before: the bytes that many
    // appends would give, in a block of exactly their size.
    thread_local std::vector<unsigned char> tl_bytes;
    tl_bytes.resize(lk_cnt_documents * kBytes_pair_max);
    int wkl_bytes = 0;
    int wkl_offset_occurrences = 0;
    int wkl_no_prev = 0;
    for (std::size_t wkl_i = 0; wkl_i < lk_cnt_documents; ++wkl_i) {
        const Document_count& wkl_count = lk_p_counts[wkl_i];
        const Document_pair wkl_pair{wkl_count.m_no_file_bunsyou, static_cast<int>(wkl_count.m_cnt),
                                     wkl_count.m_cnt, 0};
        int wkl_offset_in_pair = 0;
        const int wkl_len = Encode(wkl_pair, wkl_no_prev, tl_bytes.data() + wkl_bytes, wkl_offset_in_pair);
        wkl_offset_occurrences = wkl_bytes + wkl_offset_in_pair;
        wkl_bytes += wkl_len;
        wkl_no_prev = wkl_count.m_no_file_bunsyou;
    }
    if (lk_p_arena != nullptr) {
        const std::size_t wkl_size =
            (sizeof(Compact) + static_cast<std::size_t>(wkl_bytes) + 7) & ~std::size_t{7};
        auto* const wkl_p_compact = static_cast<Compact*>(lk_p_arena->Take_bytes(wkl_size));
        *wkl_p_compact = Compact{static_cast<std::int32_t>(lk_cnt_documents), wkl_bytes};
        std::copy_n(tl_bytes.data(), wkl_bytes, wkl_p_compact->Bytes());
        Set_word(reinterpret_cast<std::uintptr_t>(wkl_p_compact) | kTag_compact);
        return;
    }
    Head* const wkl_p_block = Resize(nullptr, wkl_bytes);
    const Document_count& wkl_last = lk_p_counts[lk_cnt_documents - 1];
    *wkl_p_block = Head{static_cast<std::int32_t>(lk_cnt_documents),
                        wkl_bytes,
                        wkl_bytes,
                        wkl_offset_occurrences,
                        wkl_last.m_no_file_bunsyou,
                        wkl_last.m_cnt,
                        wkl_last.m_no_file_bunsyou,
                        1};
    std::copy_n(tl_bytes.data(), wkl_bytes, wkl_p_block->Bytes());
}

void Document_pairs::Add_occurrence_slow(int lk_no_file_bunsyou) {
    Thaw();
    Head* wkl_p_block = Block();
    if (wkl_p_block == nullptr || wkl_p_block->m_cnt == 0) {
        // Empty, or a packed pair of another document.
        Append(Document_pair{lk_no_file_bunsyou, 1, 1, 0});
        return;
    }
    // Occurrences arrive document by document: the last pair is the usual hit.
    if (Add_to_last(lk_no_file_bunsyou, 1)) return;
    // A document number above every one held is a new pair; only the rest needs the walk from the first.
    if (lk_no_file_bunsyou <= wkl_p_block->m_key_max) {
        const unsigned char* const wkl_p_begin = wkl_p_block->Bytes();
        const unsigned char* wkl_p = wkl_p_begin;
        int wkl_no_prev = 0;
        for (int wkl_i = 0; wkl_i < wkl_p_block->m_cnt; ++wkl_i) {
            Document_pair wkl_pair;
            const unsigned char* const wkl_p_next = Decode(wkl_p, wkl_no_prev, wkl_pair);
            if (wkl_pair.m_int_1 == lk_no_file_bunsyou) {
                Count_again(wkl_p_block, static_cast<int>(wkl_p - wkl_p_begin),
                            static_cast<int>(wkl_p_next - wkl_p), wkl_no_prev, wkl_pair);
                return;
            }
            wkl_no_prev = wkl_pair.m_int_1;
            wkl_p = wkl_p_next;
        }
    }
    Append(Document_pair{lk_no_file_bunsyou, 1, 1, 0});
}

void Document_pairs::Count_again(Head* lk_p_block, int lk_offset, int lk_len, int lk_no_prev,
                                 Document_pair lk_pair) {
    if (lk_pair.m_cnt_add == UINT32_MAX) Report_use_wrap();
    ++lk_pair.m_cnt_add;
    lk_pair.m_int_2 = static_cast<int>(static_cast<std::uint32_t>(lk_pair.m_int_2) + 1);
    unsigned char wkl_bytes[kBytes_pair_max];
    int wkl_offset_occurrences = 0;
    const int wkl_len = Encode(lk_pair, lk_no_prev, wkl_bytes, wkl_offset_occurrences);
    const bool wkl_sw_last = lk_offset + lk_len == lk_p_block->m_bytes;
    lk_p_block = Splice(lk_p_block, lk_offset, lk_len, wkl_bytes, wkl_len);
    if (wkl_sw_last) {
        lk_p_block->m_offset_occurrences = lk_offset + wkl_offset_occurrences;
        lk_p_block->m_cnt_add_last = lk_pair.m_cnt_add;
    } else {
        lk_p_block->m_offset_occurrences += wkl_len - lk_len;
    }
}

void Document_pairs::Add_T(const Document_pair& lk_pair) {
    Document_pair wkl_pair = lk_pair;
    if (wkl_pair.m_cnt_add == UINT32_MAX) Report_use_wrap();
    ++wkl_pair.m_cnt_add;
    if (Word() != 0) {
        // A second pair of a document held already: from now on the last pair no longer stands for the
        // walk.
        Head* wkl_p_block = Make_block();
        if (wkl_p_block->m_sw_keys_unique != 0 && wkl_pair.m_int_1 <= wkl_p_block->m_key_max) {
            for (const Document_pair& wkl_held : *this) {
                if (wkl_held.m_int_1 == wkl_pair.m_int_1) {
                    wkl_p_block->m_sw_keys_unique = 0;
                    break;
                }
            }
        }
    }
    Append(wkl_pair);
}

void Document_pairs::Copy_from(const Document_pairs& lk_source) {
    if (this == &lk_source) return;
    Clear();
    const Head* wkl_p_source = lk_source.Block();
    const Compact* const wkl_p_compact = lk_source.Compact_block();
    if (wkl_p_source == nullptr && wkl_p_compact == nullptr) {
        if (lk_source.empty()) return;
        Document_pair wkl_pair = Unpack(lk_source.Word());
        if (wkl_pair.m_cnt_add == UINT32_MAX) Report_use_wrap();
        ++wkl_pair.m_cnt_add;
        Append(wkl_pair);
        return;
    }
    // A compact list's documents are distinct.
    const int wkl_bytes = wkl_p_compact != nullptr ? wkl_p_compact->m_bytes : wkl_p_source->m_bytes;
    const int wkl_sw_keys_unique = wkl_p_compact != nullptr ? 1 : wkl_p_source->m_sw_keys_unique;
    Head* wkl_p_block = Resize(nullptr, std::max(wkl_bytes, 1));
    *wkl_p_block = Head{0, wkl_p_block->m_capacity, 0, 0, 0, 0, INT_MIN, wkl_sw_keys_unique};
    for (Document_pair wkl_pair : lk_source) {
        if (wkl_pair.m_cnt_add == UINT32_MAX) Report_use_wrap();
        ++wkl_pair.m_cnt_add;
        Append(wkl_pair);
    }
}

void Document_pairs::Lower_use_counters(std::uint32_t lk_cnt) {
    std::vector<Document_pair> wkl_pairs(begin(), end());
    const int wkl_sw_keys_unique = Block() != nullptr ? Block()->m_sw_keys_unique : 1;
    Clear();
    for (Document_pair& wkl_pair : wkl_pairs) {
        wkl_pair.m_cnt_add -= lk_cnt;
        Append(wkl_pair);
    }
    if (Block() != nullptr) Block()->m_sw_keys_unique = wkl_sw_keys_unique;
}

void Document_pairs::Shrink_to_fit() {
    Head* wkl_p_block = Block();
    if (wkl_p_block == nullptr || wkl_p_block->m_capacity == wkl_p_block->m_bytes) return;
    Resize(wkl_p_block, std::max(wkl_p_block->m_bytes, 1));
}

void Document_pairs::Clear() {
    std::free(Block());
    Set_word(0);
}

int Document_pairs::size() const {
    const std::uint64_t wkl_word = Word();
    if (wkl_word == 0) return 0;
    if ((wkl_word & kTag_packed) != 0) return 1;
    if (const Compact* const wkl_p_compact = Compact_block(); wkl_p_compact != nullptr)
        return wkl_p_compact->m_cnt;
    return Block()->m_cnt;
}

Document_pairs::Iterator Document_pairs::begin() const {
    Iterator wkl_it;
    const std::uint64_t wkl_word = Word();
    if (wkl_word == 0) return wkl_it;
    if ((wkl_word & kTag_packed) != 0) {
        wkl_it.m_cnt_left = 1;
        wkl_it.m_pair = Unpack(wkl_word);
        return wkl_it;
    }
    if (const Compact* const wkl_p_compact = Compact_block(); wkl_p_compact != nullptr) {
        wkl_it.m_cnt_left = wkl_p_compact->m_cnt;
        wkl_it.m_p_next = wkl_p_compact->Bytes();
    } else {
        const Head* wkl_p_block = Block();
        wkl_it.m_cnt_left = wkl_p_block->m_cnt;
        wkl_it.m_p_next = wkl_p_block->Bytes();
    }
    if (wkl_it.m_cnt_left > 0) wkl_it.Read_next();
    return wkl_it;
}

Document_pairs::Iterator Document_pairs::end() const {
    return Iterator();
}

Document_pair Document_pairs::operator[](int lk_index) const {
    Iterator wkl_it = begin();
    for (int wkl_i = 0; wkl_i < lk_index; ++wkl_i) ++wkl_it;
    return *wkl_it;
}

std::size_t Document_pairs::Ref_bytes_block() const {
    if (const Compact* const wkl_p_compact = Compact_block(); wkl_p_compact != nullptr)
        return sizeof(Compact) + static_cast<std::size_t>(wkl_p_compact->m_bytes);
    const Head* wkl_p_block = Block();
    return wkl_p_block == nullptr ? 0 : sizeof(Head) + static_cast<std::size_t>(wkl_p_block->m_capacity);
}

void Document_pairs::Iterator::Read_next() {
    m_p_next = Decode(m_p_next, m_pair.m_int_1, m_pair);
}

}  // namespace tavrik
