#pragma once
// The main window as data: one row per control, in creation order, with the
// numbers at the design scale (96 pixels per inch, window font 16 pixels
// high). TForm1 builds itself from these rows once, at start-up.

#include <span>
#include <string_view>

class QWidget;

namespace kerbolin {

class TForm1;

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

// Sets a field of the window to the control built from a row; false if the
// control is not of the field's class.
using FieldBinding = bool (*)(TForm1& form, QWidget* control);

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
    // The window's field of the same name, for the controls that have one.
    FieldBinding bindField = nullptr;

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
    constexpr ControlRow boundTo(FieldBinding binding) const { return with<&ControlRow::bindField>(binding); }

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

const FormProperties& formProperties();
std::span<const ControlRow> formLayout();

// The page captions, which are also the keys by which pages are selected.
inline constexpr std::string_view calculationPageCaption = "DM-Berechnung";
inline constexpr std::string_view informationPageCaption = "Infos für soz. Dienste";

}  // namespace kerbolin
