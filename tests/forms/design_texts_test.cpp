#include "forms/design_texts.h"

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/error.h"
#include "forms/form.h"
#include "translation/translation.h"
#include "scripted_desktop.h"

namespace toravell {
namespace {

class TextsForm : public Form {
public:
    explicit TextsForm(Application& app);
    void Click() {}
};

const char* const kHelp = "First line\nSecond line";
const Font kFont{"Myriad Pro", 13, true, true};

const FormDesign kTextsDesign{
    .name = "TextsForm",
    .caption = "Configuration",
    .clientWidth = 200,
    .clientHeight = 100,
    .font = kFont,
    .menu = {{.name = "Top1", .caption = "Configuration",
              .items = {{.name = "Open1", .caption = NC_("menu", "Open"), .onClick = on(&TextsForm::Click)}}}},
    .controls = {
        {.name = "Group1", .kind = ControlKind::GroupBox, .text = "Schedule this tool to run"},
        {.name = "Label1", .kind = ControlKind::Label, .text = "Version 1.0"},
        {.name = "Button1", .kind = ControlKind::Button, .text = "Change", .hint = "Picks the folder"},
        {.name = "Check1", .kind = ControlKind::CheckBox, .text = "Empty Cache folder after installing"},
        {.name = "Edit1", .kind = ControlKind::Edit, .text = "Edit1"},  // data, not a text to translate
        {.name = "Picture1", .kind = ControlKind::BitBtn, .picture = "save"},  // no hint: none looked up
        {.name = "Rich1", .kind = ControlKind::RichEdit, .text = kHelp,
         .contextMenu = {{.name = "TickAll1", .caption = "Tick all"}}},
    }};

TextsForm::TextsForm(Application& app) : Form(app, kTextsDesign) {}

// What a form shows of its design's texts, one line each.
std::vector<std::string> shownTexts(Form& form) {
    std::vector<std::string> texts{form.caption, form.menu[0].caption, form.menu[0].items[0].caption};
    for (const auto& c : form.controls) {
        texts.push_back(c->name + " hint: " + c->hint);
        switch (c->kind) {
            case ControlKind::GroupBox: texts.push_back(static_cast<GroupBox&>(*c).caption); break;
            case ControlKind::Label: texts.push_back(static_cast<Label&>(*c).caption); break;
            case ControlKind::Button: texts.push_back(static_cast<Button&>(*c).caption); break;
            case ControlKind::CheckBox: texts.push_back(static_cast<CheckBox&>(*c).caption); break;
            case ControlKind::Edit: texts.push_back(static_cast<Edit&>(*c).text); break;
            case ControlKind::RichEdit:
                for (const std::string& line : static_cast<RichEdit&>(*c).lines) texts.push_back(line);
                break;
            default: break;
        }
        for (const MenuItem& item : c->contextMenu) texts.push_back(item.caption);
    }
    return texts;
}

class DesignTexts : public testing::Test {
protected:
    void TearDown() override { setDesignTextLookup(nullptr); }

    std::vector<std::string> textsShown() {
        testkit::ScriptedDesktop desktop;
        Application app(desktop);
        return shownTexts(app.createForm<TextsForm>());
    }
};

// A stand-in for a catalogue: marks every text it is asked for, shows a
// context, and gives the help text a third line, as a longer language might.
std::vector<std::string> asked;
std::string marked(const char* text) {
    asked.emplace_back(text);
    std::string key = text;
    if (const auto at = key.find('\004'); at != std::string::npos) key.replace(at, 1, "|");
    if (key == kHelp) return "Erste Zeile\nZweite\nDritte";
    return "[" + key + "]";
}

TEST_F(DesignTexts, AreLookedUpWhenTheFormIsBuilt) {
    setDesignTextLookup(marked);
    asked.clear();
    EXPECT_EQ(textsShown(), (std::vector<std::string>{
                                "[Configuration]", "[Configuration]", "[menu|Open]",
                                "Group1 hint: ", "[Schedule this tool to run]",
                                "Label1 hint: ", "[Version 1.0]",
                                "Button1 hint: [Picks the folder]", "[Change]",
                                "Check1 hint: ", "[Empty Cache folder after installing]",
                                "Edit1 hint: ", "Edit1",
                                "Picture1 hint: ",
                                "Rich1 hint: ", "Erste Zeile", "Zweite", "Dritte", "[Tick all]",
                            }));
    // Never the empty text, which a catalogue answers with its header.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), std::string()), 0);
}

TEST_F(DesignTexts, AreTheEnglishWithoutALookupOrWithoutACatalogue) {
    const std::vector<std::string> english{
        "Configuration", "Configuration", "Open",
        "Group1 hint: ", "Schedule this tool to run",
        "Label1 hint: ", "Version 1.0",
        "Button1 hint: Picks the folder", "Change",
        "Check1 hint: ", "Empty Cache folder after installing",
        "Edit1 hint: ", "Edit1",
        "Picture1 hint: ",
        "Rich1 hint: ", "First line", "Second line", "Tick all",
    };
    EXPECT_EQ(textsShown(), english);
    // The program's own lookup, with no language chosen in this test.
    setDesignTextLookup(tr);
    EXPECT_EQ(textsShown(), english);
}

// The component layer's own texts, such as its errors, through the same
// lookup, with their one placeholder filled wherever the language put it.
TEST_F(DesignTexts, FillTheOnePlaceholderOfTheComponentLayersOwnTexts) {
    const struct {
        const char* shown;  // what the lookup gives for "Cannot open file %1"
        std::string text;
    } cases[] = {
        {"Cannot open file %1", "Cannot open file quillane.zq"},
        {"Datei %1 kann nicht geöffnet werden", "Datei quillane.zq kann nicht geöffnet werden"},
        {"%1 %1", "quillane.zq quillane.zq"},
        {"%10 and %1", "%10 and quillane.zq"},  // %10 is another placeholder, not %1 and a 0
        {"100% %2", "100% %2"},
    };
    static const char* shown = nullptr;
    setDesignTextLookup([](const char*) { return std::string(shown); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        shown = c.shown;
        EXPECT_EQ(fileOpenError("quillane.zq").what(), c.text);
    }
    // An argument's own "%1" stays as it is.
    shown = "Cannot open file %1";
    EXPECT_STREQ(fileOpenError("%1.ini").what(), "Cannot open file %1.ini");
    setDesignTextLookup(nullptr);
    EXPECT_STREQ(listIndexError(-1).what(), "List index out of bounds (-1)");
}

}  // namespace
}  // namespace toravell
