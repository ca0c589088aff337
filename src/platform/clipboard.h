#pragma once
// The clipboard (Windows-1252 text). The Qt front end gives the real one; tests use MemoryClipboard.

#include <string>
#include <string_view>

namespace vd {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void set_text(std::string_view text) = 0;
    virtual std::string text() const = 0;
};

class MemoryClipboard final : public Clipboard {
public:
    void clear() override { text_.clear(); }
    void set_text(std::string_view text) override { text_ = text; }
    std::string text() const override { return text_; }

private:
    std::string text_;
};

}  // namespace vd
