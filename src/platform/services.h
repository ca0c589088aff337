#pragma once
// What the windows reach of the platform: handed to them at construction, never global.

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/settings.h"

namespace vd {

struct Services {
    FileSystem& files;
    Dialogs& dialogs;
    Clock& clock;
    Clipboard& clipboard;
    ProcessStarter& processes;
    const Settings& settings;
};

}  // namespace vd
