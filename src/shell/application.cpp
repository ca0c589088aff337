#include "shell/application.h"

namespace vd {

Application::Application(Services& services)
    : services_(services),
      dispatcher_(services.dialogs),
      form1_(*this, services, dispatcher_),
      form2_(*this, services, dispatcher_),
      form3_(*this, services, dispatcher_) {}

Outcome Application::start() {
    return dispatcher_.run([this] { form1_.Form_Load(); });
}

Window* Application::window(std::string_view name) {
    for (Window* w : windows())
        if (w->name() == name) return w;
    return nullptr;
}

}  // namespace vd
