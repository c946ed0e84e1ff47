#include "engine/bind/kugirikan.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/model/defines.h"
#include "foundation/codes.h"
#include "foundation/error_report.h"
#include "foundation/word_numbers.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

[[noreturn]] void Report_word_list_failed() {
    Report_end(Form_text_line(Report_site("No_Char_Control::Bind_Word_Kugirikan"),
                              " vector< Class_link_wchar_input*> 作成　失敗"_sj,
                              "vector< Class_link_wchar_input*>"));
}

// A word of a segment: the key of its string and the document of its item.
struct Segment_word {
    int m_no_word_bind;
    int m_no_file_bunsyou;
};

// New runs go into the runs' map a few runs after they are made: the map line of each is asked for when
// it is made and written once it has come, so that making a run never waits for memory. Until then a
// lookup finds the run here.
class Pending_runs {
public:
    explicit Pending_runs(Word_tables& lk_tables) : m_tables(lk_tables) {}
    Pending_runs(const Pending_runs&) = delete;
    Pending_runs& operator=(const Pending_runs&) = delete;
    ~Pending_runs() { Enter_all(); }

    // The key of the run (lk_left, lk_right), or 0 when there is none yet.
    int Find(int lk_left, int lk_right) const {
        for (std::size_t wkl_i = 0; wkl_i < m_cnt; ++wkl_i) {
            const Run_pair& wkl_run = m_runs[wkl_i];
            if (wkl_run.m_left == lk_left && wkl_run.m_right == lk_right) return wkl_run.m_no_key;
        }
        return m_tables.Find_run(lk_left, lk_right);
    }
    // The run lk_no_key = (lk_left, lk_right) was made just now.
    void Add(int lk_left, int lk_right, int lk_no_key) {
        if (m_cnt == kDelay) {
            Enter(m_runs[m_oldest]);
            m_runs[m_oldest] = Run_pair{lk_left, lk_right, lk_no_key};
            m_oldest = m_oldest + 1 == kDelay ? 0 : m_oldest + 1;
        } else {
            m_runs[m_cnt++] = Run_pair{lk_left, lk_right, lk_no_key};
        }
        m_tables.m_map_no_key_2int_kugiri.Prefetch(lk_left, lk_right);
    }
    // Enters every run held: the map is whole again.
    void Enter_all() {
        for (std::size_t wkl_i = 0; wkl_i < m_cnt; ++wkl_i) Enter(m_runs[wkl_i]);
        m_cnt = 0;
        m_oldest = 0;
    }

private:
    struct Run_pair {
        int m_left;
        int m_right;
        int m_no_key;
    };
    static constexpr std::size_t kDelay = 8;

    void Enter(const Run_pair& lk_run) {
        m_tables.m_map_no_key_2int_kugiri.Set(lk_run.m_left, lk_run.m_right, lk_run.m_no_key,
                                              m_tables.Parts_of_runs());
    }

    Word_tables& m_tables;
    Run_pair m_runs[kDelay];
    std::size_t m_cnt = 0;     // runs held
    std::size_t m_oldest = 0;  // where the oldest is, once all kDelay places are taken
};

// Counts the runs of 2 to lk_limit words that start with the word lk_first of lk_words; 1 when the table is
// full.
int Bind_runs_from(const std::vector<Segment_word>& lk_words, std::size_t lk_first, int lk_limit,
                   Pending_runs& lk_pending, Word_tables& lk_tables) {
    const std::size_t wkl_end = std::min(lk_words.size(), lk_first + static_cast<std::size_t>(lk_limit));
    int wkl_no_word_left = lk_words[lk_first].m_no_word_bind;
    int wkl_marker = DEFINE_bit26_Kugirikan_Pair;
    // A key issued just now is the left part of no pair yet: the lookup is a sure miss on a large map.
    bool wkl_sw_left_new = false;
    for (std::size_t wkl_i = lk_first + 1; wkl_i < wkl_end; ++wkl_i) {
        const Segment_word& wkl_word = lk_words[wkl_i];
        wkl_marker |= DEFINE_bit25_Kugirikan;
        int wkl_no_key = wkl_sw_left_new ? 0 : lk_pending.Find(wkl_no_word_left, wkl_word.m_no_word_bind);
        if (wkl_no_key != 0) {
            Link_Run& wkl_run = lk_tables.Run(wkl_no_key);
            wkl_run.m_attribute_word |= wkl_marker;
            wkl_run.Add_cnt_add(1);
        } else {
            wkl_no_key =
                lk_tables.Make_run_unmapped(wkl_no_word_left, wkl_word.m_no_word_bind, 1, wkl_marker);
            if (wkl_no_key == 0) return kStop;
            lk_pending.Add(wkl_no_word_left, wkl_word.m_no_word_bind, wkl_no_key);
            wkl_sw_left_new = true;
        }
        // The run is counted in the document of its last word.
        Link_Run& wkl_run = lk_tables.Run(wkl_no_key);
        wkl_run.m_T_list_no_file_bunsyou.Add_occurrence(wkl_word.m_no_file_bunsyou);
        wkl_marker = 0;
        wkl_no_word_left = wkl_no_key;
    }
    return kGo;
}

// The words of a segment are taken one at a time: once lk_limit words are held, every run starting with
// the oldest one is known, so it is counted and dropped. Runs are made in the order of their first word
// as over a whole segment, and a document of a hundred million characters holds lk_limit words, not all.
class Segment_window {
public:
    Segment_window(int lk_limit, Word_tables& lk_tables)
        : m_limit(lk_limit), m_tables(lk_tables), m_pending(lk_tables) {
        m_words.reserve(static_cast<std::size_t>(lk_limit));
    }

    // Takes the word lk_no_word_bind of document lk_no_file_bunsyou; 1 when the table is full.
    int Add_word(int lk_no_word_bind, int lk_no_file_bunsyou) {
        m_words.push_back(Segment_word{lk_no_word_bind, lk_no_file_bunsyou});
        if (m_words.size() < static_cast<std::size_t>(m_limit)) return kGo;
        const int wkl_result = Bind_runs_from(m_words, 0, m_limit, m_pending, m_tables);
        m_words.erase(m_words.begin());
        return wkl_result;
    }
    // Counts the runs of the words still held and starts the next segment empty; 1 when the table is full.
    int Close_segment() {
        for (std::size_t wkl_first = 0; wkl_first + 1 < m_words.size(); ++wkl_first) {
            if (Bind_runs_from(m_words, wkl_first, m_limit, m_pending, m_tables) == kStop) return kStop;
        }
        m_words.clear();
        return kGo;
    }

private:
    const int m_limit;
    Word_tables& m_tables;
    std::vector<Segment_word> m_words;  // the held words, oldest first
    Pending_runs m_pending;
};

// At most how many runs the words can add: lk_limit - 1 per word, and no more than the table holds.
std::size_t Count_runs_at_most(const Run_words& lk_words, int lk_limit,
                               const T_Array_Save<Link_Run>& lk_table) {
    std::size_t wkl_cnt_word = 0;
    for (std::size_t wkl_i = 0; wkl_i < lk_words.Size(); ++wkl_i) wkl_cnt_word += lk_words.Key(wkl_i) != 0;
    const std::size_t wkl_room = static_cast<std::size_t>(
        lk_table.m_limit_array > lk_table.m_index_last ? lk_table.m_limit_array - lk_table.m_index_last : 0);
    const std::size_t wkl_cnt_runs = wkl_cnt_word * static_cast<std::size_t>(lk_limit - 1);
    return wkl_cnt_runs < wkl_room ? wkl_cnt_runs : wkl_room;
}

// What the walk over the words will need is asked for ahead, as each piece is a miss on its own. A start's
// runs are looked up in the map: the line of its first pair, two words known now, well ahead; nearer,
// once that line has come, the run it may hold (a run met before is read to compare its parts) and the
// line of that run's pair with the next word. A new run reads the kind and length of its right word, a
// slot of the large string table.
class Run_lookahead {
public:
    Run_lookahead(const Run_words& lk_words, int lk_limit, const Word_tables& lk_tables)
        : m_words(lk_words), m_limit(static_cast<std::size_t>(lk_limit)), m_tables(lk_tables) {}

    // Word lk_i is about to join the window.
    void Before_word(std::size_t lk_i) const {
        const Pair_map& wkl_map = m_tables.m_map_no_key_2int_kugiri;
        if (const std::size_t wkl_right = lk_i + kWords_far + 1; wkl_right < m_words.Size()) {
            const int wkl_no_left = m_words.Key(wkl_right - 1);
            const int wkl_no_right = m_words.Key(wkl_right);
            if (wkl_no_left != 0 && wkl_no_right != 0) wkl_map.Prefetch(wkl_no_left, wkl_no_right);
        }
        if (const std::size_t wkl_right = lk_i + kWords_near + 1; wkl_right + 1 < m_words.Size()) {
            const int wkl_no_left = m_words.Key(wkl_right - 1);
            const int wkl_no_right = m_words.Key(wkl_right);
            if (wkl_no_left != 0 && wkl_no_right != 0) {
                const int wkl_no_key =
                    wkl_map.Prefetch_held(wkl_no_left, wkl_no_right, m_tables.Parts_of_runs());
                const int wkl_no_next = m_words.Key(wkl_right + 1);
                if (wkl_no_key != 0 && wkl_no_next != 0 && m_limit > 2)
                    wkl_map.Prefetch(wkl_no_key, wkl_no_next);
            }
        }
        if (lk_i + kWords_string < m_words.Size()) {
            const T_Array_Save<Link_2_Word>& wkl_table_2 = *m_tables.m_p_table_Link_2_Word;
            const int wkl_no_ahead = m_words.Key(lk_i + kWords_string);
            if (wkl_no_ahead > 0 && wkl_no_ahead <= wkl_table_2.m_index_last)
                Prefetch_slot(&wkl_table_2[wkl_no_ahead]);
        }
    }

private:
    // How many words ahead of the walk each piece is asked for.
    static constexpr std::size_t kWords_far = 16;
    static constexpr std::size_t kWords_near = 8;
    static constexpr std::size_t kWords_string = 8;
    const Run_words& m_words;
    const std::size_t m_limit;
    const Word_tables& m_tables;
};

}  // namespace

Run_words::Run_words(const Char_stream& lk_stream, const T_Array_Save<Link_1_Word>& lk_table_1) {
    const auto Take = [&](int lk_key, std::size_t lk_index_item) {
        m_no_file_bunsyou.Note(static_cast<std::uint32_t>(m_keys.size()),
                               lk_stream.No_file_bunsyou(lk_index_item));
        m_keys.push_back(lk_key);
    };
    // Room for a word per item: only the pages the words fill are ever touched.
    m_keys.reserve(lk_stream.Size());
    const std::size_t wkl_cnt_item = lk_stream.Size();
    for (std::size_t wkl_index = 0; wkl_index < wkl_cnt_item;) {
        const Stream_item& wkl_item = lk_stream[wkl_index];
        // The length from the stream: no word is looked up in the large string table.
        const std::size_t wkl_len = lk_stream.Len_bound(wkl_index);
        if (lk_table_1[-wkl_item.m_no_word].m_WCHAR == kChar_form_feed) {
            Take(0, wkl_index);
        } else if (wkl_len != 1 || (wkl_item.m_attribute != DEFINE_bit5_Kugiri_Last &&
                                    wkl_item.m_attribute != DEFINE_bit6_Kugiri_Top)) {
            // A lone delimiter is no word, but the words on both sides of it stay neighbours; a bound
            // string holding delimiters is one word like any other.
            Take(wkl_item.m_no_word_bind, wkl_index);
        }
        wkl_index += wkl_len;
    }
}

int Bind_Word_Kugirikan(const Char_stream& lk_1_stream, int lk_2_limit_bind_string_kugiri,
                        Word_tables& lk_3_tables) {
    if (lk_2_limit_bind_string_kugiri < 2) return kGo;
    return Bind_Word_Kugirikan(Run_words(lk_1_stream, *lk_3_tables.m_p_table_Link_1_Word),
                               lk_2_limit_bind_string_kugiri, lk_3_tables);
}

int Bind_Word_Kugirikan(const Run_words& lk_1_words, int lk_2_limit_bind_string_kugiri,
                        Word_tables& lk_3_tables) {
    // Below two words there is no run to count.
    if (lk_2_limit_bind_string_kugiri < 2) return kGo;
    T_Array_Save<Link_Run>& wkl_table_runs = *lk_3_tables.m_p_table_Link_2_Word_Kugirimojikan;
    // Nearly every run is new: sizing the map once spares its rehashes, each a scatter of every entry.
    lk_3_tables.m_map_no_key_2int_kugiri.Reserve_at_most(
        Count_runs_at_most(lk_1_words, lk_2_limit_bind_string_kugiri, wkl_table_runs),
        lk_3_tables.Parts_of_runs());
    const std::size_t wkl_cnt_word = lk_1_words.Size();
    try {
        Segment_window wkl_window(lk_2_limit_bind_string_kugiri, lk_3_tables);
        const Run_lookahead wkl_lookahead(lk_1_words, lk_2_limit_bind_string_kugiri, lk_3_tables);
        for (std::size_t wkl_i = 0; wkl_i < wkl_cnt_word; ++wkl_i) {
            wkl_lookahead.Before_word(wkl_i);
            const int wkl_no_word = lk_1_words.Key(wkl_i);
            if (wkl_no_word == 0) {
                if (wkl_window.Close_segment() == kStop) return kStop;
            } else if (wkl_window.Add_word(wkl_no_word, lk_1_words.No_file_bunsyou(wkl_i)) == kStop) {
                return kStop;
            }
        }
        if (wkl_window.Close_segment() == kStop) return kStop;
    } catch (const std::bad_alloc&) {
        Report_word_list_failed();
    }
    return kGo;
}

namespace {

// Link_Sel_kugirikan_2 with the plain texts appended by lk_append(key, text).
template <class Append>
void Join_run_text(const Link_Entry_Basis& lk_1_word, int lk_2_limit_display_kugiri, int lk_3_cnt_loop,
                   std::u16string& lk_4_text, const Word_tables& lk_5_tables, Append& lk_append) {
    if (lk_2_limit_display_kugiri < lk_3_cnt_loop) {
        Report_end(Form_two_ints(Report_site("Link_Word_Basis::Link_Sel_kugirikan_2"),
                                 " Program logic error , loop 回数が　limit over"_sj, "lk_3_cnt_loop",
                                 lk_3_cnt_loop, "lk_2_limit_display_kugiri", lk_2_limit_display_kugiri));
    }
    // Runs carry the run marker; a character, which has no parts, is its text whatever its marks.
    const bool wkl_sw_bound = Is_key_string(lk_1_word.m_no_key) || Is_key_between(lk_1_word.m_no_key);
    if ((lk_1_word.m_attribute_word & DEFINE_bit25_Kugirikan) == 0 || !wkl_sw_bound) {
        lk_append(lk_1_word, lk_4_text);
        return;
    }
    const auto [wkl_no_word_left, wkl_no_word_right] =
        lk_1_word.m_no_key > 0 ? lk_5_tables.Parts_of_strings()(lk_1_word.m_no_key)
                               : lk_5_tables.Parts_of_runs()(lk_1_word.m_no_key);
    // The left part gets the same loop count: the limit guards the call, not the depth of the run.
    Join_run_text(*lk_5_tables.Return_p_entry(wkl_no_word_left), lk_2_limit_display_kugiri, lk_3_cnt_loop,
                  lk_4_text, lk_5_tables, lk_append);
    lk_4_text += u' ';
    lk_append(*lk_5_tables.Return_p_entry(wkl_no_word_right), lk_4_text);
}

}  // namespace

void Link_Sel_kugirikan_2(const Link_Entry_Basis& lk_1_word, int lk_2_limit_display_kugiri, int lk_3_cnt_loop,
                          std::u16string& lk_4_text, const Word_tables& lk_5_tables) {
    auto wkl_append = [&](const Link_Entry_Basis& lk_word, std::u16string& lk_text) {
        lk_word.Return_word_wide(0, lk_text, lk_5_tables);
    };
    Join_run_text(lk_1_word, lk_2_limit_display_kugiri, lk_3_cnt_loop, lk_4_text, lk_5_tables, wkl_append);
}

int Link_Sel_kugirikan_2(const Link_Entry_Basis& lk_1_word, int lk_2_limit_display_kugiri, int lk_3_cnt_loop,
                         Word_spelling& lk_4_spelling) {
    int wkl_cnt_texts = 0;
    // Only the texts are queued: the caller puts the blanks between them.
    std::u16string wkl_blanks;
    auto wkl_queue = [&](const Link_Entry_Basis& lk_word, std::u16string& /*lk_text*/) {
        lk_4_spelling.Add(lk_word.m_no_key);
        ++wkl_cnt_texts;
    };
    Join_run_text(lk_1_word, lk_2_limit_display_kugiri, lk_3_cnt_loop, wkl_blanks, lk_4_spelling.Tables(),
                  wkl_queue);
    return wkl_cnt_texts;
}

int Return_no_word_top(const Link_Entry_Basis& lk_1_word, int lk_2_limit_bind_string_kugiri,
                       int lk_3_cnt_link, const Word_tables& lk_4_tables) {
    if (lk_2_limit_bind_string_kugiri < lk_3_cnt_link) {
        Report_end(Form_two_ints(Report_site("Link_Word_Basis::Return_no_word_top"),
                                 "  Limit < link cnt ロジック　エラー"_sj, "lk_2_limit_bind_string_kugiri",
                                 lk_2_limit_bind_string_kugiri, "lk_3_cnt_link", lk_3_cnt_link));
    }
    if (Is_key_word(lk_1_word.m_no_key)) return lk_1_word.m_no_key;
    const auto& wkl_run = static_cast<const Link_Run&>(lk_1_word);
    return Return_no_word_top(*lk_4_tables.Return_p_entry(wkl_run.m_no_word_left),
                              lk_2_limit_bind_string_kugiri, lk_3_cnt_link + 1, lk_4_tables);
}

}  // namespace tavrik
