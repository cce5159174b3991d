#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "conversion.h"
#include "design_scale.h"
#include "display_resolution.h"
#include "error_box.h"
#include "explanation.h"
#include "form_fields.h"
#include "form_keyboard.h"
#include "hint_manager.h"
#include "input_rules.h"
#include "message_dialog.h"
#include "parse_amount.h"
#include "screen_reader.h"
#include "six_byte_real.h"
#include "spoken_results.h"
#include "windows1252.h"

namespace kerbolin {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The first event of a type that an object receives runs an action, before
// the object handles it. The window activates once when it is first shown,
// before it is painted; later activations (after a dialog, a return from
// another program, a restore) must not reset the calculator.
class FirstEvent : public QObject {
public:
    FirstEvent(QObject* watched, QEvent::Type type, std::function<void()> action)
        : QObject(watched), type_(type), action_(std::move(action)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_) {
            parent()->removeEventFilter(this);
            deleteLater();
            action_();
        }
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

// The amount text as the explanation methods take it: at most 255
// single-byte characters.
std::string amountTextOf(const Edit* field) {
    std::string text = toWindows1252(field->text());
    if (text.size() > maxAmountTextLength) text.resize(maxAmountTextLength);
    return text;
}

// After a modal box nothing re-activates the window without a window
// manager, and setFocus alone selects nothing.
void focusSelected(Edit* field) {
    field->window()->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// --- Building, one concern per function ------------------------------------

using Controls = std::map<std::string_view, QWidget*>;

// Nobody sees the information page before the window is shown, so its
// controls are built while the calculation page is being selected.
bool onInformationPage(const ControlRow& row, const Controls& built) {
    return row.parent == informationPageCaption || !built.contains(row.parent);
}

// A new control of the row's class with what only that class has; what all
// classes share is set by the functions below.
QWidget* createControl(const ControlRow& row, QWidget* parent, const FormProperties& form, const DesignScale& scale) {
    const QString text = qs(row.text);
    switch (row.kind) {
    case ControlClass::TabbedNotebook:
        return new TabbedNotebook(parent, scale.scale(form.tabWidth), form.tabPadding, form.pageMargin,
                                  designFont(DesignFont::MsSansSerif, scale));
    case ControlClass::TabPage: return static_cast<TabbedNotebook*>(parent)->addPage(text);
    case ControlClass::GroupBox: return new QGroupBox(text, parent);
    case ControlClass::Label: {
        auto* label = new Label(parent);
        label->setText(text);
        const Qt::Alignment horizontal = row.alignment == TextAlignment::Right    ? Qt::AlignRight
                                         : row.alignment == TextAlignment::Center ? Qt::AlignHCenter
                                                                                  : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setWordWrap(row.wordWrap);
        return label;
    }
    case ControlClass::Edit: {
        auto* edit = new Edit(parent);
        edit->setMaxLength(look.fieldMaxLength);
        edit->setText(text);
        return edit;
    }
    case ControlClass::BitBtn:
    case ControlClass::Button: {
        auto* button = new QPushButton(text, parent);
        // Without auto-default Qt ignores Enter on a focused button.
        button->setAutoDefault(true);
        return button;
    }
    case ControlClass::Panel: return new Panel(parent, row.bevel == Bevel::Lowered);
    }
    Q_UNREACHABLE();
    return nullptr;
}

void setDesignFont(QWidget& control, const ControlRow& row, const DesignScale& scale) {
    if (row.font != DesignFont::Parent) control.setFont(designFont(row.font, scale));
}

// After the font: a width that follows the text follows it in the font as
// shown, since a text width scaled by the text height ratio would cut off
// its end. Pages are placed by their notebook.
void setDesignGeometry(QWidget& control, const ControlRow& row, const DesignScale& scale) {
    if (row.kind == ControlClass::TabPage) return;
    QRect bounds = scale.scale(QRect(row.left, row.top, row.width, row.height));
    if (row.width == 0) bounds.setWidth(control.fontMetrics().horizontalAdvance(qs(row.text)));
    control.setGeometry(bounds);
}

void setHint(HintManager& hints, QWidget& control, const ControlRow& row) {
    if (row.showHint || !row.hint.empty()) hints.setHint(&control, qs(row.hint), row.showHint);
}

void setAccessibleTexts(QWidget& control, const ControlRow& row) {
    if (!row.accessibleName.empty()) control.setAccessibleName(qs(row.accessibleName));
    if (!row.accessibleDescription.empty()) control.setAccessibleDescription(qs(row.accessibleDescription));
}

// Where the layout gives no description, what the mouse shows on a control
// is also what a screen reader says about it.
void describeByHints(QWidget& window, const HintManager& hints) {
    for (QWidget* control : window.findChildren<QWidget*>())
        if (const QString hint = hints.hintFor(control); !hint.isEmpty() && control->accessibleDescription().isEmpty())
            control->setAccessibleDescription(hint);
}

// Depth first through the layout, each parent's children by their tab
// order; labels never take the focus, a notebook takes it on its tab row.
void setTabOrderFromLayout(const Controls& controls) {
    std::vector<QWidget*> chain;
    std::function<void(std::string_view)> visit = [&](std::string_view parent) {
        std::vector<const ControlRow*> children;
        for (const ControlRow& row : formLayout())
            if (row.parent == parent && row.kind != ControlClass::Label) children.push_back(&row);
        std::stable_sort(children.begin(), children.end(),
                         [](const ControlRow* a, const ControlRow* b) { return a->tabOrder < b->tabOrder; });
        for (const ControlRow* row : children) {
            const auto built = controls.find(row->key());
            if (built == controls.end()) continue;  // not built yet, nor its children
            QWidget* control = built->second;
            if (row->kind == ControlClass::TabbedNotebook)
                chain.push_back(static_cast<TabbedNotebook*>(control)->tabBar());
            else if (row->kind != ControlClass::TabPage)
                chain.push_back(control);
            visit(row->key());
        }
    };
    visit("Form1");
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    buildFromLayout();
    bindEvents();
}

void TForm1::buildFromLayout() {
    const FormProperties& form = formProperties();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qs(form.caption));
    // A single fixed frame with system menu and minimize button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const int pixelsPerInch = displayPixelsPerInch(screen() ? screen() : QGuiApplication::primaryScreen());
    setFont(windowFont(pixelsPerInch, form.designPixelsPerInch));
    const DesignScale scale = designScaleFor(font(), form.designTextHeight);
    // The hint box is drawn by the window system: its font grows with the
    // display, not with the layout.
    hints_ = new HintManager(this, displayFont(DesignFont::MsSansSerif, pixelsPerInch, form.designPixelsPerInch));
    resultsMessage_ = new StatusMessage(this);

    controls_ = {{"Form1", this}};
    for (const ControlRow& row : formLayout())
        if (!onInformationPage(row, controls_)) buildRow(row, scale);
    TabbedNotebook1->setPageIndex(form.initialPageIndex);
    setTabOrderFromLayout(controls_);
    describeByHints(*this, *hints_);

    setFixedSize(scale.scale(form.clientWidth), scale.scale(form.clientHeight));
    move(form.left, form.top);
}

void TForm1::buildRow(const ControlRow& row, const DesignScale& scale) {
    QWidget* control = createControl(row, controls_.at(row.parent), formProperties(), scale);
    control->setObjectName(qs(row.name));
    setDesignFont(*control, row, scale);
    setDesignGeometry(*control, row, scale);
    setHint(*hints_, *control, row);
    setAccessibleTexts(*control, row);
    if (const FieldBinding bindField = fieldBinding(row.name); bindField && !bindField(*this, control))
        qFatal("The layout's %s is not of its field's class", qPrintable(qs(row.name)));
    controls_[row.key()] = control;
}

void TForm1::buildInformationPage() {
    if (Button1) return;
    const DesignScale scale = designScaleFor(font(), formProperties().designTextHeight);
    std::vector<QWidget*> built;
    for (const ControlRow& row : formLayout()) {
        if (controls_.contains(row.key())) continue;
        buildRow(row, scale);
        built.push_back(controls_.at(row.key()));
    }
    // Built while its page is being shown, a control must be shown itself;
    // on a hidden page it is shown with the page.
    for (QWidget* control : built)
        if (control->parentWidget()->isVisible()) control->show();
    setTabOrderFromLayout(controls_);
    describeByHints(*this, *hints_);
    bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

// --- Event bindings ---------------------------------------------------------

// An error that stops a handler is reported here, at once and inside the
// event, so that no exception passes through Qt's frames and no queued key
// overtakes the box.
template <typename Action>
void TForm1::reportingErrors(Action&& action) {
    try {
        action();
    } catch (const FloatingPointOverflow& error) {
        // The results said after the box would be those before the overflow.
        resultsMessage_->cancel();
        showErrorBox(fromWindows1252(error.what()), this);
    }
}

template <typename Control, typename Signal>
void TForm1::bind(Control* control, Signal signal, Handler handler) {
    connect(control, signal, this, [this, control, handler] { reportingErrors([&] { (this->*handler)(control); }); });
}

void TForm1::bindEvents() {
    new FirstEvent(this, QEvent::Show, [this] {
        reportingErrors([this] { FormActivate(this); });
        // Still inside the showing, before the window is on the screen: a
        // screen reader finds the whole window from the start, whether or
        // not anything paints it. Its page is hidden by now, so nothing of
        // it is drawn.
        buildInformationPage();
    });
    new FormKeyboard(this, [this](char& key) { FormKeyPress(this, key); });
    bind(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);
    bind(Edit2, &QLineEdit::textChanged, &TForm1::Edit2Change);
    bind(BitBtn1, &QPushButton::clicked, &TForm1::BitBtn1Click);
    bind(BitBtn2, &QPushButton::clicked, &TForm1::BitBtn2Click);
    bind(BitBtn3, &QPushButton::clicked, &TForm1::BitBtn3Click);
    bind(BitBtn4, &QPushButton::clicked, &TForm1::BitBtn4Click);
    bind(BitBtn5, &QPushButton::clicked, &TForm1::BitBtn5Click);
    bind(BitBtn6, &QPushButton::clicked, &TForm1::BitBtn6Click);
    bind(Panel1, &Panel::clicked, &TForm1::Panel1Click);
    bind(Label15, &Label::clicked, &TForm1::Label15Click);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Only a screen reader that listens holds objects to renew. With Qt 6.8
    // comes Orca 48, which reads a page shown without (ui/screen_reader.h).
    connect(TabbedNotebook1, &TabbedNotebook::pageShown, this, [](QWidget* page) {
        if (QAccessible::isActive()) renewAccessibleObjects(page);
    });
#endif
}

// --- Handlers -----------------------------------------------------------------

void TForm1::PflegegeldInfo(std::string amountText, std::int16_t inKindMaximum, std::int16_t allowanceMaximum,
                            std::string_view levelName) {
    showExplanation(explanation(Direction::InKindToAllowance, amountText, {levelName, inKindMaximum, allowanceMaximum}),
                    Edit1);
}

void TForm1::SachleistungsInfo(std::string amountText, std::int16_t inKindMaximum, std::int16_t allowanceMaximum,
                               std::string_view levelName) {
    showExplanation(explanation(Direction::AllowanceToInKind, amountText, {levelName, inKindMaximum, allowanceMaximum}),
                    Edit2);
}

void TForm1::Edit1Change(QObject*) { inputChange(Edit1, Direction::InKindToAllowance); }

void TForm1::FormActivate(QObject*) {
    TabbedNotebook1->setActivePage(qs(calculationPageCaption));
    // Each field changes twice, so that it reports a change and ends empty.
    Edit1->setText(QStringLiteral("0"));
    Edit1->setText(QString());
    Edit2->setText(QStringLiteral("0"));
    Edit2->setText(QString());
    Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Edit2Change(QObject*) { inputChange(Edit2, Direction::AllowanceToInKind); }

void TForm1::Panel1Click(QObject*) { TabbedNotebook1->setActivePage(qs(informationPageCaption)); }

void TForm1::Label15Click(QObject*) { TabbedNotebook1->setActivePage(qs(informationPageCaption)); }

void TForm1::FormKeyPress(QObject*, char& Key) { Key = filterKey(Key); }

void TForm1::BitBtn1Click(QObject*) { callInfo(&TForm1::PflegegeldInfo, BitBtn1); }
void TForm1::BitBtn2Click(QObject*) { callInfo(&TForm1::PflegegeldInfo, BitBtn2); }
void TForm1::BitBtn3Click(QObject*) { callInfo(&TForm1::PflegegeldInfo, BitBtn3); }
void TForm1::BitBtn4Click(QObject*) { callInfo(&TForm1::SachleistungsInfo, BitBtn4); }
void TForm1::BitBtn5Click(QObject*) { callInfo(&TForm1::SachleistungsInfo, BitBtn5); }
void TForm1::BitBtn6Click(QObject*) { callInfo(&TForm1::SachleistungsInfo, BitBtn6); }

void TForm1::Button1Click(QObject*) { TabbedNotebook1->setActivePage(qs(calculationPageCaption)); }

// --- The routines both directions share ---------------------------------------

static_assert(levelsPerField == careLevels.size());

void TForm1::inputChange(Edit* field, Direction direction) {
    if (const auto shortened = cutToTwoDecimals(toWindows1252(field->text()))) {
        // Setting the text runs this routine again, nested, which shows the
        // results of the shortened text, or the error box for it; an
        // overflow there ends this outer run too.
        field->setText(fromWindows1252(*shortened));
        return;
    }
    const auto texts = resultTexts(direction, toWindows1252(field->text()));
    const FieldControls* controls = fieldControlsOf(field->objectName().toStdString());
    for (std::size_t level = 0; level < texts.size(); ++level)
        findChild<Label*>(qs(controls->results.at(level)))->setCaption(fromWindows1252(texts[level]));
    // What the user changed is in the field with the focus; the program's
    // own changes at the start are not news.
    if (field->hasFocus()) resultsMessage_->say(fromWindows1252(spokenResults(texts)), field);
}

// The info methods take the field's text and the level's row spread out,
// the maximum of benefits in kind first in both directions.
void TForm1::callInfo(InfoMethod info, const QPushButton* button) {
    const ExplainedLevel explained = explainedBy(button->objectName().toStdString());
    const CareLevel& level = careLevels.at(explained.level);
    (this->*info)(amountTextOf(findChild<Edit*>(qs(explained.field->field))), level.inKindMaximum,
                  level.allowanceMaximum, level.name);
}

// An amount beyond range stops before this, in explanation(): no dialog,
// the focus stays put.
void TForm1::showExplanation(const Explanation& explanation, Edit* field) {
    showMessageDialog(this, explanation.kind, fromWindows1252(explanation.text));
    focusSelected(field);
}

}  // namespace kerbolin
