#pragma once
// What the windows reach of the platform: handed to them at construction, never global.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <string_view>

namespace vd {

struct Services {
    FileSystem& files;
    Dialogs& dialogs;
    Clock& clock;
    Clipboard& clipboard;
    ProcessStarter& processes;
    const Settings& settings;
    // The workbench's own program (a native path), as its main found it at start: started apart with a
    // hidden command for work that must go on after the windows end (removing what "Indexer" set
    // aside). Empty where no main answers such a command (the tests): that work is then done in this
    // process. The string it views outlives the services.
    std::string_view own_program = {};
};

}  // namespace vd
