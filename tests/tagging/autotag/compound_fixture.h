#pragma once
// The application over a scratch folder whose drive d holds a copy of the compound fixture resource
// folder and of the compound fixture corpus, shown in the tagging window.

#include "support/headless_app.h"

namespace vd::testing {

class CompoundFixture : public HeadlessApp {
protected:
    void SetUp() override {
        HeadlessApp::SetUp();
        copy_fixture("kelmo_res_compounds", "d/KELMORAN/kelmo_res");
        copy_fixture("corpus_compounds", "d/corpus");
        drives_.map('d', root_ / "d");
    }

    // A new application over the same disk (a restart), started and showing the tagging window.
    Application& start() {
        HeadlessApp::start();
        app_->form2().window.show();
        return *app_;
    }

    Form2& form2() { return app_->form2(); }
    Window& window() { return app_->form2().window; }

    Outcome choose(std::string_view menu) {
        return app_->run([&] { ASSERT_TRUE(window().user_choose(*window().find_menu(menu))); });
    }
    Outcome click(std::string_view control, int index = -1) {
        return app_->run([&] { ASSERT_TRUE(window().user_click(*window().find(control, index))); });
    }
    ControlRef control(std::string_view name, int index = -1) {
        return index < 0 ? window().control(name) : window().control(name, index);
    }
};

}  // namespace vd::testing
