#pragma once
// The main window: its controls, built from the layout, and the handlers
// that connect them to the calculation.

#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "care_level.h"
#include "controls.h"
#include "tabbed_notebook.h"

class QGroupBox;
class QPushButton;

namespace kerbolin {

class HintManager;
class StatusMessage;
struct ControlRow;
struct DesignScale;
struct Explanation;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    TabbedNotebook* TabbedNotebook1;
    QGroupBox* GroupBox1;
    Edit* Edit1;
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    QGroupBox* GroupBox2;
    Label *Label8, *Label9, *Label10, *Label11;
    Edit* Edit2;
    Label *Label12, *Label13, *Label14;
    Panel* Panel1;
    Label* Label15;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6;
    // The information page's controls: null until the window is first shown.
    Label *Label16{}, *Label17{}, *Label18{}, *Label19{}, *Label20{}, *Label21{}, *Label22{}, *Label23{};
    Panel* Panel2{};
    Label *Label29{}, *Label30{}, *Label31{}, *Label32{}, *Label33{};
    Label *Label24{}, *Label25{};
    QPushButton* Button1{};

    // The explanations of one care level: the amount text (at most 255
    // characters, Windows-1252), the level's two maxima and its name.
    void PflegegeldInfo(std::string amountText, std::int16_t inKindMaximum, std::int16_t allowanceMaximum,
                        std::string_view levelName);
    void SachleistungsInfo(std::string amountText, std::int16_t inKindMaximum, std::int16_t allowanceMaximum,
                           std::string_view levelName);
    void Edit1Change(QObject* Sender);
    void FormActivate(QObject* Sender);
    void Edit2Change(QObject* Sender);
    void Panel1Click(QObject* Sender);
    void Label15Click(QObject* Sender);
    void FormKeyPress(QObject* Sender, char& Key);
    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);
    void BitBtn3Click(QObject* Sender);
    void BitBtn4Click(QObject* Sender);
    void BitBtn5Click(QObject* Sender);
    void BitBtn6Click(QObject* Sender);
    void Button1Click(QObject* Sender);

    // The hints of the controls.
    HintManager* hints() const { return hints_; }

private:
    using Handler = void (TForm1::*)(QObject*);
    using InfoMethod = void (TForm1::*)(std::string, std::int16_t, std::int16_t, std::string_view);

    void buildFromLayout();
    void buildRow(const ControlRow& row, const DesignScale& scale);
    void buildInformationPage();
    void bindEvents();
    template <typename Control, typename Signal>
    void bind(Control* control, Signal signal, Handler handler);
    template <typename Action>
    void reportingErrors(Action&& action);

    // The field's result labels and an explanation button's field and
    // level are the layout's (fieldControls).
    void inputChange(Edit* field, Direction direction);
    void callInfo(InfoMethod info, const QPushButton* button);
    void showExplanation(const Explanation& explanation, Edit* field);

    HintManager* hints_ = nullptr;
    // The results said to a screen reader once the typing pauses.
    StatusMessage* resultsMessage_ = nullptr;
    // Each built control by the key its children name it by.
    std::map<std::string_view, QWidget*> controls_;
};

}  // namespace kerbolin
