#pragma once
// The main window as data: one row per control, in creation order, with the
// numbers at the design scale (96 pixels per inch, window font 16 pixels
// high), and the texts and timings that the window shows beside its
// controls. Free of any toolkit, so that the desktop window (ui/) and the
// web page's generator (web/page/) are built from the same facts.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "maker.h"
#include "version.h"

namespace kerbolin {

enum class ControlClass { TabbedNotebook, TabPage, GroupBox, Label, Edit, BitBtn, Panel, Button };

// The fonts the layout names, by their design name and height.
enum class DesignFont {
    Parent,         // the parent's font (for the window itself: "System", -13)
    TimesNewRoman,  // "Times New Roman", -11, the explanation buttons
    ArialBold,      // "Arial", -16, bold, Label15
    MsSansSerif,    // "MS Sans Serif", -11, the tab captions
};

enum class TextAlignment { Left, Right, Center };
enum class Bevel { None, Raised, Lowered };

inline constexpr int noTabOrder = -1;

struct ControlRow {
    std::string_view name;  // object name, and field name where bound; for a page, empty
    ControlClass kind;
    std::string_view parent;       // a control's name, a page's caption, or "Form1"
    int left, top, width, height;  // width 0: as wide as its text; pages are
                                   // placed by their notebook
    std::string_view text;         // caption or text, UTF-8
    DesignFont font = DesignFont::Parent;
    std::string_view hint = {};
    bool showHint = false;  // false: taken from the parent
    int tabOrder = noTabOrder;
    TextAlignment alignment = TextAlignment::Left;
    bool wordWrap = false;
    Bevel bevel = Bevel::None;
    // What a screen reader says the control is. Without a name the control's
    // own text is read (as for the result labels, whose caption is the value);
    // without a description, its hint.
    std::string_view accessibleName = {};
    std::string_view accessibleDescription = {};

    // A copy of the row with one column set.
    template <auto column, typename Value>
    constexpr ControlRow with(Value value) const {
        auto row = *this;
        row.*column = value;
        return row;
    }

    // The columns that only some rows set.
    constexpr ControlRow withFont(DesignFont f) const { return with<&ControlRow::font>(f); }
    constexpr ControlRow withHint(std::string_view h) const {
        return with<&ControlRow::hint>(h).with<&ControlRow::showHint>(true);
    }
    constexpr ControlRow withTabOrder(int order) const { return with<&ControlRow::tabOrder>(order); }
    constexpr ControlRow aligned(TextAlignment a) const { return with<&ControlRow::alignment>(a); }
    constexpr ControlRow wrapped() const { return with<&ControlRow::wordWrap>(true); }
    constexpr ControlRow withBevel(Bevel b) const { return with<&ControlRow::bevel>(b); }
    constexpr ControlRow withAccessible(std::string_view name, std::string_view description) const {
        return with<&ControlRow::accessibleName>(name).with<&ControlRow::accessibleDescription>(description);
    }
    constexpr ControlRow withAccessibleDescription(std::string_view description) const {
        return withAccessible({}, description);
    }

    // What the rows of its children give as their parent.
    constexpr std::string_view key() const { return name.empty() ? text : name; }
};

// The window's own properties.
struct FormProperties {
    std::string_view caption;
    int left, top;                  // outer top-left corner on the screen
    int clientWidth, clientHeight;  // at the design scale
    int designPixelsPerInch;
    int designTextHeight;  // text height of "0" in the window font
    int tabWidth;          // each notebook tab, at the design scale; a tab
                           // is as high as its caption's text plus tabPadding
    int tabPadding;
    int pageMargin;        // between the notebook's edges and its pages
    int initialPageIndex;  // the page selected once the window is built
};

// The fonts of the layout are bitmap or commercial fonts that Debian does
// not have; these substitutes match their text heights, so every fixed label
// width still holds its text.
struct FontSubstitute {
    DesignFont font;
    int designHeight;  // the layout's height, pixels without internal leading
    std::string_view family;
    int pixelSize;  // the substitute's pixel size at that height
    bool bold;
};

inline constexpr std::array fontSubstitutes{
    // "System", -13: Liberation Sans at 14 px has the text height 16.
    FontSubstitute{DesignFont::Parent, 13, "Liberation Sans", 14, false},
    FontSubstitute{DesignFont::TimesNewRoman, 11, "Liberation Serif", 11, false},
    FontSubstitute{DesignFont::ArialBold, 16, "Liberation Sans", 16, true},
    // "MS Sans Serif", -11: DejaVu Sans at 11 px has the text height 13.
    FontSubstitute{DesignFont::MsSansSerif, 11, "DejaVu Sans", 11, false},
};

// The window's look beyond its fonts. The colours are "#rrggbb", as both
// the toolkit's style sheets and CSS take them.
struct Look {
    int fieldMaxLength;  // the characters an input field holds
    std::string_view hintBackground;
    // The palette of the desktop's "Windows" style: the face of the window
    // and its controls, the light and dark edges, the black shadow, the
    // text, and the background of an input field.
    std::string_view face, light, dark, shadow, text, window;
};

inline constexpr Look look{
    .fieldMaxLength = 32767,
    .hintBackground = "#ffff80",
    .face = "#d4d0c8",
    .light = "#ffffff",
    .dark = "#6a6864",
    .shadow = "#000000",
    .text = "#000000",
    .window = "#ffffff",
};

// The height of one line of text in each font on the web page: the window
// font's is the layout's own, the tab font's makes the tab row 26 high, and
// the advertising text's lines are 19 apart.
struct TextHeight {
    DesignFont font;
    int height;
};
inline constexpr std::array textHeights{
    TextHeight{DesignFont::Parent, 16},
    TextHeight{DesignFont::TimesNewRoman, 13},
    TextHeight{DesignFont::ArialBold, 19},
    TextHeight{DesignFont::MsSansSerif, 13},
};
constexpr int textHeightOf(DesignFont font) { return std::ranges::find(textHeights, font, &TextHeight::font)->height; }

// The page captions, which are also the keys by which pages are selected.
inline constexpr std::string_view calculationPageCaption = "DM-Berechnung";
inline constexpr std::string_view informationPageCaption = "Infos für soz. Dienste";

// Hints show this long after the mouse came onto a control, this far below it.
inline constexpr int hintDelayMilliseconds = 800;
inline constexpr int hintGapBelowControl = 6;
// The results are said once the typing has paused this long.
inline constexpr int statusPauseMilliseconds = 700;
// The captions of the explanation dialog by its kind, and its one button.
inline constexpr std::string_view warningCaption = "Warnung";
inline constexpr std::string_view informationCaption = "Information";
inline constexpr std::string_view okButtonCaption = "&OK";

namespace layout_detail {

// The texts joined at compile time, so that the table stays constant.
template <const std::string_view&... parts>
struct Joined {
    static constexpr auto chars = [] {
        std::array<char, (parts.size() + ... + 0)> joined{};
        std::size_t at = 0;
        ((std::copy(parts.begin(), parts.end(), joined.begin() + at), at += parts.size()), ...);
        return joined;
    }();
    static constexpr std::string_view value{chars.data(), chars.size()};
};

inline constexpr std::string_view advertisingStart =
    "Tolle Verwaltungs- und Abrechnungsprogramme für Sozialstationen, "
    "Betreuungsvereine und Rettungsdienste gibt es bei Quellmark";
inline constexpr std::string_view advertisingPhone = " Telefon + Fax: ";
inline constexpr std::string_view contactPhone = "Tel. + Fax: ";

inline constexpr std::string_view pflegegeldButtonHint =
    "Erklärt ausführlich die Berechnung des linksstehenden Pflegegeldes";
inline constexpr std::string_view sachleistungButtonHint =
    "Erklärt ausführlich die Berechnung der linksstehenden Sachleistungen";

using enum ControlClass;
using enum DesignFont;
using enum TextAlignment;

// The texts that end in the maker's details are put together once.
inline constexpr std::string_view advertisingText = Joined<advertisingStart, advertisingPhone, makerPhone>::value;
inline constexpr std::string_view contactPhoneText = Joined<contactPhone, makerPhone>::value;

inline constexpr std::array rows{
    ControlRow{"TabbedNotebook1", TabbedNotebook, "Form1", 8, 8, 489, 441, ""}.withTabOrder(0),
    ControlRow{"", TabPage, "TabbedNotebook1", 5, 26, 479, 410, calculationPageCaption},
    ControlRow{"", TabPage, "TabbedNotebook1", 5, 26, 479, 410, informationPageCaption},

    // Benefits in kind to care allowance.
    ControlRow{"GroupBox1", GroupBox, calculationPageCaption, 24, 16, 433, 113,
               "Umrechnung Sachleistungen -> Pflegegeld "}
        .withTabOrder(0),
    ControlRow{"Label1", Label, "GroupBox1", 96, 40, 22, 16, "DM"},
    ControlRow{"Label2", Label, "GroupBox1", 128, 40, 105, 16, "-> Pflegestufe 1:"},
    ControlRow{"Label3", Label, "GroupBox1", 128, 64, 105, 16, "-> Pflegestufe 2:"},
    ControlRow{"Label4", Label, "GroupBox1", 128, 88, 105, 16, "-> Pflegestufe 3:"},
    ControlRow{"Label5", Label, "GroupBox1", 264, 40, 73, 16, "Label5"}
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe I bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen"),
    ControlRow{"Label6", Label, "GroupBox1", 264, 64, 73, 16, "Label6"}
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe II bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 2 bei den eingegebenen Sachleistungen"),
    ControlRow{"Label7", Label, "GroupBox1", 264, 88, 73, 16, "Label7"}
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe III bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 3 bei den eingegebenen Sachleistungen"),
    ControlRow{"Edit1", Edit, "GroupBox1", 16, 32, 73, 25, "Edit1"}
        .withHint("Geben Sie hier die Geldsumme der benötigten Pflegeleistungen ein")
        .withTabOrder(0)
        .withAccessible("Sachleistungen in DM",
                        "Betrag der benötigten Sachleistungen in DM; daneben steht das verbleibende "
                        "Pflegegeld der Pflegestufen 1 bis 3"),
    ControlRow{"BitBtn1", BitBtn, "GroupBox1", 344, 32, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(1)
        .withAccessible("Erklärung Pflegestufe 1: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 1 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),
    ControlRow{"BitBtn2", BitBtn, "GroupBox1", 344, 56, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(2)
        .withAccessible("Erklärung Pflegestufe 2: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 2 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),
    ControlRow{"BitBtn3", BitBtn, "GroupBox1", 344, 80, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(3)
        .withAccessible("Erklärung Pflegestufe 3: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 3 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),

    // Care allowance to benefits in kind.
    ControlRow{"GroupBox2", GroupBox, calculationPageCaption, 24, 144, 433, 113,
               "Umrechnung Pflegegeld -> Sachleistungen "}
        .withTabOrder(1),
    ControlRow{"Label8", Label, "GroupBox2", 96, 32, 22, 16, "DM"},
    ControlRow{"Label9", Label, "GroupBox2", 128, 32, 105, 16, "-> Pflegestufe 1:"},
    ControlRow{"Label10", Label, "GroupBox2", 128, 56, 105, 16, "-> Pflegestufe 2:"},
    ControlRow{"Label11", Label, "GroupBox2", 128, 80, 105, 16, "-> Pflegestufe 3:"},
    ControlRow{"Label12", Label, "GroupBox2", 264, 32, 73, 17, "Label12"}
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe I für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 1 beim eingegebenen Pflegegeld"),
    ControlRow{"Label13", Label, "GroupBox2", 263, 56, 73, 17, "Label13"}
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe II für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 2 beim eingegebenen Pflegegeld"),
    ControlRow{"Label14", Label, "GroupBox2", 263, 80, 73, 17, "Label14"}
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe III für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 3 beim eingegebenen Pflegegeld"),
    ControlRow{"Edit2", Edit, "GroupBox2", 16, 24, 73, 24, "Edit2"}
        .withHint("Geben Sie hier das gewünschte Pflegegeld ein")
        .withTabOrder(0)
        .withAccessible("Pflegegeld in DM",
                        "Betrag des gewünschten Pflegegeldes in DM; daneben stehen die verbleibenden "
                        "Sachleistungen der Pflegestufen 1 bis 3"),
    ControlRow{"BitBtn4", BitBtn, "GroupBox2", 344, 24, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(1)
        .withAccessible("Erklärung Pflegestufe 1: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 1 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),
    ControlRow{"BitBtn5", BitBtn, "GroupBox2", 344, 48, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(2)
        .withAccessible("Erklärung Pflegestufe 2: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 2 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),
    ControlRow{"BitBtn6", BitBtn, "GroupBox2", 344, 72, 73, 25, "Erklärung ..."}
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(3)
        .withAccessible("Erklärung Pflegestufe 3: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 3 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),

    // The advertising panel.
    ControlRow{"Panel1", Panel, calculationPageCaption, 24, 280, 433, 113, ""}
        .withBevel(Bevel::Lowered)
        .withHint("Klick' mich !")
        .withTabOrder(2),
    ControlRow{"Label15", Label, "Panel1", 1, 17, 424, 80, advertisingText}
        .withFont(ArialBold)
        .aligned(Center)
        .wrapped(),

    // The information page.
    ControlRow{"Label16", Label, informationPageCaption, 8, 16, 229, 16, "Wenn Sie Interesse an Software für"},
    ControlRow{"Label17", Label, informationPageCaption, 48, 40, 132, 16, "- Betreuungsvereine"},
    ControlRow{"Label18", Label, informationPageCaption, 48, 88, 114, 16, "- Rettungsdienste"},
    ControlRow{"Label19", Label, informationPageCaption, 48, 104, 142, 16, "- Sozialstationen oder"},
    ControlRow{"Label20", Label, informationPageCaption, 48, 120, 132, 16, "- Tagespflegestätten"},
    ControlRow{"Label21", Label, informationPageCaption, 48, 56, 124, 16, "- Essen auf Rädern"},
    ControlRow{"Label22", Label, informationPageCaption, 48, 72, 85, 16, "- Fahrdienste"},
    ControlRow{"Label23", Label, informationPageCaption, 16, 144, 372, 16,
               "haben, so rufen Sie bitte an oder senden Sie uns ein Fax."},
    ControlRow{"Label24", Label, informationPageCaption, 16, 184, 420, 16,
               "Auf Wunsch können Module bei Ihnen vor Ort vorgeführt oder zur"},
    ControlRow{"Label25", Label, informationPageCaption, 16, 208, 411, 16,
               "Probe installiert werden. Natürlich kostenlos und unverbindlich."},
    ControlRow{"Panel2", Panel, informationPageCaption, 168, 272, 297, 121, ""}
        .withBevel(Bevel::Raised)
        .withTabOrder(0),
    ControlRow{"Button1", Button, informationPageCaption, 32, 328, 113, 49, "Zurück"}.withTabOrder(1).withAccessible(
        "Zurück", "Zurück zur Seite DM-Berechnung"),

    // The contact panel; the maker's lines are as wide as their texts.
    ControlRow{"Label29", Label, "Panel2", 16, 16, 163, 16, "Quellmark"},
    ControlRow{"Label30", Label, "Panel2", 16, 32, 264, 16, "Software für Sozial- und Rettungsdienste"},
    ControlRow{"Label31", Label, "Panel2", 16, 48, 0, 16, makerStreet},
    ControlRow{"Label32", Label, "Panel2", 16, 64, 0, 16, makerTown},
    ControlRow{"Label33", Label, "Panel2", 16, 88, 0, 16, contactPhoneText},
};

}  // namespace layout_detail

inline constexpr FormProperties windowProperties{
    .caption = programTitle,
    .left = 197,
    .top = 103,
    .clientWidth = 508,
    .clientHeight = 459,
    .designPixelsPerInch = 96,
    .designTextHeight = 16,
    .tabWidth = 162,
    .tabPadding = 13,
    .pageMargin = 5,
    .initialPageIndex = 1,
};

// Every control of the window, in creation order.
inline constexpr const auto& formRows = layout_detail::rows;

// A field and what shows its results, care levels I to III: the result
// labels (the right-aligned labels of its group) and the explanation
// buttons (the buttons of its group), each in the table's order. The
// fields are in the table's order too, which is the order of the
// calculation's directions.
inline constexpr std::size_t levelsPerField = 3;
struct FieldControls {
    std::string_view field;
    std::array<std::string_view, levelsPerField> results;
    std::array<std::string_view, levelsPerField> buttons;
};

namespace layout_detail {

constexpr auto fieldControlsFromRows() {
    constexpr auto fieldCount = std::ranges::count(rows, ControlClass::Edit, &ControlRow::kind);
    std::array<FieldControls, fieldCount> fields{};
    auto next = fields.begin();
    for (const ControlRow& field : rows) {
        if (field.kind != ControlClass::Edit) continue;
        FieldControls& entry = *next++;
        entry.field = field.name;
        std::size_t results = 0, buttons = 0;
        for (const ControlRow& row : rows) {
            if (row.parent != field.parent) continue;
            if (row.kind == ControlClass::Label && row.alignment == TextAlignment::Right)
                entry.results.at(results++) = row.name;  // too many: no constant
            else if (row.kind == ControlClass::BitBtn)
                entry.buttons.at(buttons++) = row.name;
        }
        if (results != levelsPerField || buttons != levelsPerField)
            throw "a field needs one result label and one button per care level";
    }
    return fields;
}

}  // namespace layout_detail

inline constexpr auto fieldControls = layout_detail::fieldControlsFromRows();

// The field of that name, or null.
constexpr const FieldControls* fieldControlsOf(std::string_view field) {
    const auto found = std::ranges::find(fieldControls, field, &FieldControls::field);
    return found == fieldControls.end() ? nullptr : &*found;
}

// The field and the care level (0 for I) an explanation button explains.
struct ExplainedLevel {
    const FieldControls* field = nullptr;
    std::size_t level = 0;
};
constexpr ExplainedLevel explainedBy(std::string_view button) {
    for (const FieldControls& field : fieldControls)
        for (std::size_t level = 0; level < levelsPerField; ++level)
            if (field.buttons[level] == button) return {&field, level};
    return {};
}

}  // namespace kerbolin
