/*
 * Describes the main window as data: a table whose rows give each control's class, parent,
 * position, size and text, and a set of figures for the window as a whole. Callers read the two
 * through formLayout() and formProperties(), and TForm1's buildRow takes one row at a time. A
 * named row also carries a pointer to an instance of bindField, which puts the finished widget
 * into the TForm1 field of the same name, so no separate list of assignments has to be kept in
 * step. The composed strings stand above the table because it reads them while it is being
 * initialised at start-up.
 */
#include "layout.h"

#include <QGroupBox>
#include <QPushButton>
#include <array>
#include <string>
#include <type_traits>

#include "form1.h"
#include "maker.h"
#include "version.h"

namespace kerbolin {
namespace {

using enum ControlClass;
using enum DesignFont;
using enum TextAlignment;

// Shared by BitBtn1 to BitBtn3, so it names no care level; what tells the three buttons apart is
// the accessible name and description in each row.
constexpr std::string_view pflegegeldButtonHint = "Erklärt ausführlich die Berechnung des linksstehenden Pflegegeldes";
// The counterpart for BitBtn4 to BitBtn6, which explain the opposite direction of the calculation.
constexpr std::string_view sachleistungButtonHint =
    "Erklärt ausführlich die Berechnung der linksstehenden Sachleistungen";

// The field is a template argument, not a run-time one, so each instance is an ordinary function
// with the same signature and a row can hold its address whatever the field's type. The widget
// class is worked out from the field itself: for BitBtn1, form.*field has the type QPushButton*&,
// and stripping the reference and then the pointer leaves QPushButton. Changing a field's type in
// TForm1 therefore changes the check here as well.
template <auto field>
bool bindField(TForm1& form, QWidget* control) {
    using Control = std::remove_pointer_t<std::remove_reference_t<decltype(form.*field)>>;
    // The assignment comes before the comparison, so the field is overwritten even on failure.
    // qobject_cast gives null for a null control or one of another class: a QGroupBox offered to
    // BitBtn1 leaves that field null and returns false. The compiler can't catch such a mismatch
    // between a row's class and its field, so the result is the only sign of it.
    return (form.*field = qobject_cast<Control*>(control)) != nullptr;
}

// A row whose control the window reaches through its field of the same
// name: the name is written once, for the control and for the field.
#define FIELD(name, ...) ControlRow{#name, __VA_ARGS__}.boundTo(&bindField<&TForm1::name>)

// The texts that end in the maker's details are put together once.
const std::string advertisingText = std::string(
                                        "Tolle Verwaltungs- und Abrechnungsprogramme für Sozialstationen, "
                                        "Betreuungsvereine und Rettungsdienste gibt es bei Quellmark") +
                                    " Telefon + Fax: " + std::string(makerPhone);
// Has to stay above rows, as does advertisingText: objects at namespace scope in one file are
// initialised in the order of their definitions, and a row set up earlier would read a string not
// yet constructed.
const std::string contactPhoneText = "Tel. + Fax: " + std::string(makerPhone);

// The figures are left, top, width and height, measured from the parent: Edit1 at 16, 32 in
// GroupBox1 at 24, 16 lies at 40, 48 on its page. Parents are named by key, and every parent
// stands above its children; keep that order when adding rows. The tab pages have no name, so
// their children refer to them by caption, and the two captions must differ. Tab orders start
// again at 0 within each parent. Label, Edit and the like are ControlClass enumerators here,
// hiding the widget classes of the same names.
const std::array rows{
    FIELD(TabbedNotebook1, TabbedNotebook, "Form1", 8, 8, 489, 441, "").withTabOrder(0),
    ControlRow{"", TabPage, "TabbedNotebook1", 5, 26, 479, 410, calculationPageCaption},
    ControlRow{"", TabPage, "TabbedNotebook1", 5, 26, 479, 410, informationPageCaption},

    // Benefits in kind to care allowance.
    FIELD(GroupBox1, GroupBox, calculationPageCaption, 24, 16, 433, 113, "Umrechnung Sachleistungen -> Pflegegeld ")
        .withTabOrder(0),
    FIELD(Label1, Label, "GroupBox1", 96, 40, 22, 16, "DM"),
    FIELD(Label2, Label, "GroupBox1", 128, 40, 105, 16, "-> Pflegestufe 1:"),
    FIELD(Label3, Label, "GroupBox1", 128, 64, 105, 16, "-> Pflegestufe 2:"),
    FIELD(Label4, Label, "GroupBox1", 128, 88, 105, 16, "-> Pflegestufe 3:"),
    FIELD(Label5, Label, "GroupBox1", 264, 40, 73, 16, "Label5")
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe I bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 1 bei den eingegebenen Sachleistungen"),
    FIELD(Label6, Label, "GroupBox1", 264, 64, 73, 16, "Label6")
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe II bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 2 bei den eingegebenen Sachleistungen"),
    FIELD(Label7, Label, "GroupBox1", 264, 88, 73, 16, "Label7")
        .aligned(Right)
        .withHint("Hier sehen Sie wieviel Pflegegeld in der Pflegestufe III bei den eingegeben "
                  "Pflegeleistungen übrigbleibt.")
        .withAccessibleDescription("Verbleibendes Pflegegeld in Pflegestufe 3 bei den eingegebenen Sachleistungen"),
    FIELD(Edit1, Edit, "GroupBox1", 16, 32, 73, 25, "Edit1")
        .withHint("Geben Sie hier die Geldsumme der benötigten Pflegeleistungen ein")
        .withTabOrder(0)
        .withAccessible("Sachleistungen in DM",
                        "Betrag der benötigten Sachleistungen in DM; daneben steht das verbleibende "
                        "Pflegegeld der Pflegestufen 1 bis 3"),
    FIELD(BitBtn1, BitBtn, "GroupBox1", 344, 32, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(1)
        .withAccessible("Erklärung Pflegestufe 1: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 1 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),
    FIELD(BitBtn2, BitBtn, "GroupBox1", 344, 56, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(2)
        .withAccessible("Erklärung Pflegestufe 2: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 2 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),
    FIELD(BitBtn3, BitBtn, "GroupBox1", 344, 80, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(pflegegeldButtonHint)
        .withTabOrder(3)
        .withAccessible("Erklärung Pflegestufe 3: Sachleistungen in Pflegegeld",
                        "Erklärt ausführlich, wieviel Pflegegeld in Pflegestufe 3 bei den eingegebenen "
                        "Sachleistungen übrig bleibt"),

    // Care allowance to benefits in kind.
    FIELD(GroupBox2, GroupBox, calculationPageCaption, 24, 144, 433, 113, "Umrechnung Pflegegeld -> Sachleistungen ")
        .withTabOrder(1),
    FIELD(Label8, Label, "GroupBox2", 96, 32, 22, 16, "DM"),
    FIELD(Label9, Label, "GroupBox2", 128, 32, 105, 16, "-> Pflegestufe 1:"),
    FIELD(Label10, Label, "GroupBox2", 128, 56, 105, 16, "-> Pflegestufe 2:"),
    FIELD(Label11, Label, "GroupBox2", 128, 80, 105, 16, "-> Pflegestufe 3:"),
    FIELD(Label12, Label, "GroupBox2", 264, 32, 73, 17, "Label12")
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe I für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 1 beim eingegebenen Pflegegeld"),
    FIELD(Label13, Label, "GroupBox2", 263, 56, 73, 17, "Label13")
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe II für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 2 beim eingegebenen Pflegegeld"),
    FIELD(Label14, Label, "GroupBox2", 263, 80, 73, 17, "Label14")
        .aligned(Right)
        .withHint("Hier sehen Sie, wieviel in der Stufe III für die Sachleistungen übrigbleibt ")
        .withAccessibleDescription("Verbleibende Sachleistungen in Pflegestufe 3 beim eingegebenen Pflegegeld"),
    FIELD(Edit2, Edit, "GroupBox2", 16, 24, 73, 24, "Edit2")
        .withHint("Geben Sie hier das gewünschte Pflegegeld ein")
        .withTabOrder(0)
        .withAccessible("Pflegegeld in DM",
                        "Betrag des gewünschten Pflegegeldes in DM; daneben stehen die verbleibenden "
                        "Sachleistungen der Pflegestufen 1 bis 3"),
    FIELD(BitBtn4, BitBtn, "GroupBox2", 344, 24, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(1)
        .withAccessible("Erklärung Pflegestufe 1: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 1 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),
    FIELD(BitBtn5, BitBtn, "GroupBox2", 344, 48, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(2)
        .withAccessible("Erklärung Pflegestufe 2: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 2 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),
    FIELD(BitBtn6, BitBtn, "GroupBox2", 344, 72, 73, 25, "Erklärung ...")
        .withFont(TimesNewRoman)
        .withHint(sachleistungButtonHint)
        .withTabOrder(3)
        .withAccessible("Erklärung Pflegestufe 3: Pflegegeld in Sachleistungen",
                        "Erklärt ausführlich, wieviel Sachleistungen in Pflegestufe 3 beim eingegebenen "
                        "Pflegegeld übrig bleiben"),

    // The advertising panel.
    FIELD(Panel1, Panel, calculationPageCaption, 24, 280, 433, 113, "")
        .withBevel(Bevel::Lowered)
        .withHint("Klick' mich !")
        .withTabOrder(2),
    FIELD(Label15, Label, "Panel1", 1, 17, 424, 80, advertisingText).withFont(ArialBold).aligned(Center).wrapped(),

    // The information page.
    FIELD(Label16, Label, informationPageCaption, 8, 16, 229, 16, "Wenn Sie Interesse an Software für"),
    FIELD(Label17, Label, informationPageCaption, 48, 40, 132, 16, "- Betreuungsvereine"),
    FIELD(Label18, Label, informationPageCaption, 48, 88, 114, 16, "- Rettungsdienste"),
    FIELD(Label19, Label, informationPageCaption, 48, 104, 142, 16, "- Sozialstationen oder"),
    FIELD(Label20, Label, informationPageCaption, 48, 120, 132, 16, "- Tagespflegestätten"),
    FIELD(Label21, Label, informationPageCaption, 48, 56, 124, 16, "- Essen auf Rädern"),
    FIELD(Label22, Label, informationPageCaption, 48, 72, 85, 16, "- Fahrdienste"),
    FIELD(Label23, Label, informationPageCaption, 16, 144, 372, 16,
          "haben, so rufen Sie bitte an oder senden Sie uns ein Fax."),
    FIELD(Label24, Label, informationPageCaption, 16, 184, 420, 16,
          "Auf Wunsch können Module bei Ihnen vor Ort vorgeführt oder zur"),
    FIELD(Label25, Label, informationPageCaption, 16, 208, 411, 16,
          "Probe installiert werden. Natürlich kostenlos und unverbindlich."),
    FIELD(Panel2, Panel, informationPageCaption, 168, 272, 297, 121, "").withBevel(Bevel::Raised).withTabOrder(0),
    FIELD(Button1, Button, informationPageCaption, 32, 328, 113, 49, "Zurück")
        .withTabOrder(1)
        .withAccessible("Zurück", "Zurück zur Seite DM-Berechnung"),

    // The contact panel; the maker's lines are as wide as their texts.
    FIELD(Label29, Label, "Panel2", 16, 16, 163, 16, "Quellmark"),
    FIELD(Label30, Label, "Panel2", 16, 32, 264, 16, "Software für Sozial- und Rettungsdienste"),
    FIELD(Label31, Label, "Panel2", 16, 48, 0, 16, makerStreet),
    FIELD(Label32, Label, "Panel2", 16, 64, 0, 16, makerTown),
    FIELD(Label33, Label, "Panel2", 16, 88, 0, 16, contactPhoneText),
};

#undef FIELD

// These figures depend on the table above. TabbedNotebook1 ends at 8 + 489 = 497 of the 508 across
// and at 8 + 441 = 449 of the 459 down, so a larger notebook needs a larger client area. The
// margin of 5 matches the page rows too: 5 + 479 + 5 gives the notebook's width of 489, and 26 +
// 410 + 5 its height of 441. Designated initialisers must follow the order in which FormProperties
// declares its members.
const FormProperties properties{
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

}  // namespace

// Hands out the one constant object by reference; it lives until the program ends, so a caller may
// keep the reference.
const FormProperties& formProperties() { return properties; }

// The span views the array without copying it and takes its length from it, so a new row needs no
// count changed. Rows come in table order, parents first. The table is filled at start-up, since
// it reads std::string objects, so a static initialiser in another source file must not call this:
// it could run first and see rows that are not yet set up.
std::span<const ControlRow> formLayout() { return rows; }

}  // namespace kerbolin
