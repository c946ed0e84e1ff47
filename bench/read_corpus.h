// Generated documents read as a run reads them (UTF-8, line feeds omitted) into a character stream and
// word tables large enough for a 100 MB corpus, with every kind in bind group 1: the starting point of
// the benchmarks that bind.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/input/document_reader.h"
#include "platform/platform.h"

namespace tavrik {

// The text as the files of Write_text_documents in lk_folder, and their reading list (document numbers
// 0, 1000, ...).
Document_list Write_document_list(const std::filesystem::path& lk_folder, const std::string& lk_utf8,
                                  int lk_documents);

// Every file under lk_folder (a real corpus, as bench/make_real_corpus makes), in name order, as the
// reading list, and their bytes in lk_bytes.
Document_list Folder_document_list(const std::filesystem::path& lk_folder, std::uintmax_t& lk_bytes);

struct Read_corpus {
    // Reads lk_documents; the limits go into the settings for the stages that follow. A full character
    // table ends the process.
    Read_corpus(const Document_list& lk_documents, int lk_limit_bind, int lk_limit_length, int lk_limit_runs);

    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform{{nullptr, nullptr, &launcher, &dialogs}};
    Settings_texts texts;
    Linkage_Common settings{texts};
    Word_tables tables;
    Char_kind_table kinds;
    class_inhibit_top inhibit;
    Char_stream stream;
    std::array<std::uint32_t, 7> totals{};
    Reading_parts parts{tables, kinds, inhibit, stream, totals};
};

}  // namespace tavrik
