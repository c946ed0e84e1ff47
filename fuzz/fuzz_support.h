// What the fuzz targets share: a Dialogs service that throws, so that an error report ends one input
// instead of the process, a launcher that runs nothing, and a folder of their own for the files they read
// and write.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/platform.h"

// The entry point each target defines; libFuzzer and the replay main call it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace tavrik::fuzz {

struct Report_stop {
    std::string m_text;  // UTF-8
};

class Throwing_dialogs final : public Dialogs {
public:
    int Show(const Message_box& box) override { throw Report_stop{box.m_text}; }
};

class Silent_launcher final : public Launcher {
public:
    void Run_command(const std::string&) override {}
};

// True when lk_text holds one of lk_expected.
inline bool Holds_any(const std::string& lk_text, std::initializer_list<std::string_view> lk_expected) {
    for (const std::string_view wkl_expected : lk_expected) {
        if (lk_text.find(wkl_expected) != std::string::npos) return true;
    }
    return false;
}

// A folder of its own for the input and the copies written back (tmpfs where there is one), removed at exit.
class Work_folder {
public:
    Work_folder() {
        std::error_code wkl_error;
        std::filesystem::path wkl_base = "/dev/shm";
        if (!std::filesystem::is_directory(wkl_base, wkl_error))
            wkl_base = std::filesystem::temp_directory_path();
        std::string wkl_pattern = (wkl_base / "tavrik-fuzz-XXXXXX").string();
        if (mkdtemp(wkl_pattern.data()) == nullptr) std::abort();
        m_path = wkl_pattern;
    }
    ~Work_folder() {
        std::error_code wkl_error;
        std::filesystem::remove_all(m_path, wkl_error);
    }
    Work_folder(const Work_folder&) = delete;
    Work_folder& operator=(const Work_folder&) = delete;

    std::filesystem::path m_path;
};

// What every input runs in: the throwing dialogs, the silent launcher and the work folder, made once.
struct Fuzz_environment {
    Throwing_dialogs m_dialogs;
    Silent_launcher m_launcher;
    Scoped_platform m_platform{{nullptr, nullptr, &m_launcher, &m_dialogs}};
    Work_folder m_folder;
};

inline std::string Read_all(const std::filesystem::path& lk_path) {
    std::string wkl_bytes;
    if (std::FILE* wkl_file = std::fopen(lk_path.c_str(), "rb")) {
        char wkl_block[4096];
        std::size_t wkl_got;
        while ((wkl_got = std::fread(wkl_block, 1, sizeof wkl_block, wkl_file)) > 0)
            wkl_bytes.append(wkl_block, wkl_got);
        std::fclose(wkl_file);
    }
    return wkl_bytes;
}

inline void Write_all(const std::filesystem::path& lk_path, const std::uint8_t* lk_data,
                      std::size_t lk_size) {
    std::FILE* wkl_file = std::fopen(lk_path.c_str(), "wb");
    if (wkl_file == nullptr) std::abort();
    if (lk_size > 0 && std::fwrite(lk_data, 1, lk_size, wkl_file) != lk_size) std::abort();
    std::fclose(wkl_file);
}

}  // namespace tavrik::fuzz
