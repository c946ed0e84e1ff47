// Where a run posts the caption of each stage it starts: the progress window of the desktop, the
// progress lines of the command, or nothing in tests.
#pragma once

#include <string>
#include <vector>

namespace tavrik {

class Progress {
public:
    virtual ~Progress() = default;
    // Shows that the stage named lk_caption (code page 932) has started; the previous one has ended.
    virtual void Post_caption(const std::string& lk_caption) = 0;
};

// The caption posted after the last stage of a finished run. A progress display never draws it; it only
// closes the time of the last stage.
const std::string& Caption_end_marker();

// Tests: keeps every caption in order.
class Recording_progress final : public Progress {
public:
    void Post_caption(const std::string& lk_caption) override { m_captions.push_back(lk_caption); }
    std::vector<std::string> m_captions;
};

}  // namespace tavrik
