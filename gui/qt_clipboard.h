#pragma once
// The system clipboard through Qt; texts in and out are Windows-1252.

#include "platform/clipboard.h"

namespace vd {

class QtClipboard final : public Clipboard {
public:
    void clear() override;
    void set_text(std::string_view text) override;
    std::string text() const override;
};

}  // namespace vd
