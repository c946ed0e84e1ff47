/*
 * Builds document lists for the read benchmarks and reads them into word tables. One function
 * writes generated text into numbered documents, the other collects every regular file under a
 * folder; each entry pairs a name with its position times 1000. The Read_corpus constructor sets
 * UTF-8 input, one group per character kind and the given limits. It then creates empty tables,
 * reserves the stream for the documents' items at most, and reads each document in list order.
 */
#include "read_corpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "corpus.h"

namespace tavrik {

Document_list Write_document_list(const std::filesystem::path& lk_folder, const std::string& lk_utf8,
                                  int lk_documents) {
    Write_text_documents(lk_folder, lk_utf8, lk_documents);
    Document_list documents;
    for (int i = 0; i < lk_documents; ++i) {
        const std::filesystem::path name = lk_folder / ("doc" + std::to_string(i) + ".txt");
        // The scan stops at the first missing number. If the writer made fewer documents than
        // asked, the list is shorter, and every entry still names an existing file.
        if (!std::filesystem::exists(name)) break;
        documents.push_back({name.string(), i * 1000});
    }
    return documents;
}

Document_list Folder_document_list(const std::filesystem::path& lk_folder, std::uintmax_t& lk_bytes) {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(lk_folder)) {
        if (entry.is_regular_file()) names.push_back(entry.path());
    }
    // Sorting makes the numbering depend on the paths alone, not on the order the directory
    // iterator returns them. Entry i gets i * 1000, so the third file gets 2000.
    std::sort(names.begin(), names.end());
    Document_list documents;
    lk_bytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        lk_bytes += std::filesystem::file_size(names[i]);
        documents.push_back({names[i].string(), static_cast<int>(i) * 1000});
    }
    return documents;
}

Read_corpus::Read_corpus(const Document_list& lk_documents, int lk_limit_bind, int lk_limit_length,
                         int lk_limit_runs) {
    settings.m_code_char_input = kCode_utf8;
    settings.m_sw_omit_NL = kSw_on;
    settings.m_limit_bind = lk_limit_bind;
    settings.m_limit_length_bind = lk_limit_length;
    settings.m_limit_bind_string_kugiri = lk_limit_runs;
    settings.m_no_group_kanji = settings.m_no_group_hiragana = settings.m_no_group_katakana = 1;
    settings.m_no_group_eiji = settings.m_no_group_suji = settings.m_no_group_kugiri = 1;
    tables.Create_empty_tables(100000, 90000000, 90000000);
    stream.Reserve(Count_items_at_most(lk_documents, kCode_utf8));
    for (const Document_entry& document : lk_documents) {
        // A return of 1 means the character table is full; the process ends at once with status 1,
        // and the later documents are not read.
        if (Set_int_list_From_word_file(2, document, settings, parts) == 1) {
            std::fprintf(stderr, "character table full\n");
            std::_Exit(1);
        }
    }
}

}  // namespace tavrik
