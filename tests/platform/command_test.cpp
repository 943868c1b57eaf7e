// Commands and their updates travel the chain in order and stop at the first taker.
#include "platform/command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kpx {
namespace {

// A target whose handlers record the commands it ran in a shared log.
class Target : public CmdTarget {
public:
    Target(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    Target& Handles(int id) {
        m_map.On(id, [this, id] { m_log.push_back(m_name + ":" + std::to_string(id)); });
        return *this;
    }
    Target& Updates(int id, std::function<void(CmdUI&)> f) {
        m_map.OnUpdate(id, std::move(f));
        return *this;
    }
    CommandMap& Map() { return m_map; }

protected:
    const CommandMap* Commands() const override { return &m_map; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    CommandMap m_map;
};

struct Chain {
    std::vector<std::string> log;
    Target view{"view", log}, doc{"doc", log}, frame{"frame", log}, app{"app", log};
    CmdTarget* active = &view;
    CommandRouter router{[this] { return std::vector<CmdTarget*>{active, &doc, &frame, &app}; }};
};

TEST(CommandRouter, TheFirstTargetThatHandlesACommandEndsItsRoute) {
    Chain c;
    c.view.Handles(32779);
    c.doc.Handles(32779).Handles(32820);
    c.frame.Handles(32779).Handles(32790);
    c.app.Handles(57601);

    EXPECT_TRUE(c.router.Execute(32779));
    EXPECT_TRUE(c.router.Execute(32820));
    EXPECT_TRUE(c.router.Execute(32790));
    EXPECT_TRUE(c.router.Execute(57601));
    EXPECT_FALSE(c.router.Execute(12345));
    EXPECT_EQ(c.log,
              (std::vector<std::string>{"view:32779", "doc:32820", "frame:32790", "app:57601"}));

    // No active view: the chain starts at the document, asked anew for each command.
    c.log.clear();
    c.active = nullptr;
    EXPECT_TRUE(c.router.Execute(32779));
    EXPECT_EQ(c.log, (std::vector<std::string>{"doc:32779"}));
}

TEST(CommandRouter, UpdateHandlersSetEnableCheckAndTextAndTheFirstOneWins) {
    Chain c;
    c.view.Updates(32787, [](CmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
        ui.SetText("放大(&Z)");
    });
    c.doc.Updates(32787, [](CmdUI& ui) { ui.Enable(true); });
    c.doc.Updates(57603, [](CmdUI& ui) { ui.SetRadio(true); });

    CommandState zoom;
    StateCmdUI zoomUi(32787, zoom);
    EXPECT_TRUE(c.router.Update(zoomUi));
    EXPECT_FALSE(zoom.enabled);
    EXPECT_EQ(zoom.check, 1);
    EXPECT_EQ(zoom.text, "放大(&Z)");

    CommandState save;
    StateCmdUI saveUi(57603, save);
    EXPECT_TRUE(c.router.Update(saveUi));
    EXPECT_EQ(save.check, 1);
}

TEST(CommandRouter, MenuItemsWithoutUpdateHandlerKeepTheStateTheyWereGiven) {
    Chain c;
    c.doc.Handles(218); // a command handler alone does not enable the item
    for (bool given : {false, true}) {
        CommandState upload{given, 0, "上传试验数据(&L)"};
        StateCmdUI ui(218, upload);
        EXPECT_FALSE(c.router.Update(ui));
        EXPECT_EQ(upload.enabled, given);
        EXPECT_EQ(upload.text, "上传试验数据(&L)");
    }
}

TEST(CommandRouter, ButtonsWithoutUpdateHandlerAreEnabledExactlyWhenSomeoneHandlesThem) {
    Chain c;
    c.frame.Handles(32790);
    c.app.Map().OnRange(57616, 57619, [](int) {});
    c.view.Updates(32782, [](CmdUI&) {}); // claims the update, says nothing about enabling
    c.view.Updates(32834, [](CmdUI& ui) { ui.Enable(true); });

    struct Case {
        int id;
        bool given;
        bool expected;
    } cases[] = {
        {32790, false, true}, // the frame serves it
        {57617, false, true}, // inside a handled range
        {32782, true, false}, // claimed update without Enable: nobody runs the command
        {32834, false, true}, // the handler's own decision stands
        {32772, true, false}, // nobody at all
    };
    for (const Case& k : cases) {
        CommandState s{k.given, 0, {}};
        StateCmdUI ui(k.id, s);
        c.router.Update(ui, NoHandler::DisableIfNoCommand);
        EXPECT_EQ(s.enabled, k.expected) << k.id;
    }
}

TEST(CommandMap, RangesServeEachIdAndTheFirstEntryWins) {
    std::vector<int> ran;
    CommandMap map;
    map.OnRange(57616, 57619, [&](int id) { ran.push_back(id); });
    map.On(57616, [&] { ran.push_back(-1); });
    EXPECT_TRUE(map.Execute(57616));
    EXPECT_TRUE(map.Execute(57619));
    EXPECT_FALSE(map.Execute(57620));
    EXPECT_EQ(ran, (std::vector<int>{57616, 57619}));
    EXPECT_TRUE(map.HasCommand(57618));
    EXPECT_FALSE(map.HasCommand(57615));
}

} // namespace
} // namespace kpx
