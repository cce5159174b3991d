#include "form_fields.h"

#include <QGroupBox>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "form1.h"

namespace kerbolin {
namespace {

template <auto field>
bool bindField(TForm1& form, QWidget* control) {
    using Control = std::remove_pointer_t<std::remove_reference_t<decltype(form.*field)>>;
    return (form.*field = qobject_cast<Control*>(control)) != nullptr;
}

// The window's fields by the names of the controls they hold: the name is
// written once, for the field and for the row of the layout.
#define FIELD(name) std::pair<std::string_view, FieldBinding>(#name, &bindField<&TForm1::name>)

constexpr std::array fields{
    FIELD(TabbedNotebook1), FIELD(GroupBox1), FIELD(Edit1),   FIELD(Label1),  FIELD(Label2),    FIELD(Label3),
    FIELD(Label4),          FIELD(Label5),    FIELD(Label6),  FIELD(Label7),  FIELD(GroupBox2), FIELD(Label8),
    FIELD(Label9),          FIELD(Label10),   FIELD(Label11), FIELD(Edit2),   FIELD(Label12),   FIELD(Label13),
    FIELD(Label14),         FIELD(Panel1),    FIELD(Label15), FIELD(BitBtn1), FIELD(BitBtn2),   FIELD(BitBtn3),
    FIELD(BitBtn4),         FIELD(BitBtn5),   FIELD(BitBtn6), FIELD(Label16), FIELD(Label17),   FIELD(Label18),
    FIELD(Label19),         FIELD(Label20),   FIELD(Label21), FIELD(Label22), FIELD(Label23),   FIELD(Panel2),
    FIELD(Label29),         FIELD(Label30),   FIELD(Label31), FIELD(Label32), FIELD(Label33),   FIELD(Label24),
    FIELD(Label25),         FIELD(Button1),
};

#undef FIELD

// Every named row of the layout has its field, and every field its row.
constexpr bool fieldsMatchLayout() {
    std::size_t named = 0;
    for (const ControlRow& row : formRows) {
        if (row.name.empty()) continue;
        ++named;
        if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.first == row.name; }))
            return false;
    }
    return named == fields.size();
}
static_assert(fieldsMatchLayout(), "each control of the layout needs a field of TForm1 of the same name");

}  // namespace

FieldBinding fieldBinding(std::string_view controlName) {
    for (const auto& [name, binding] : fields)
        if (name == controlName) return binding;
    return nullptr;
}

const FormProperties& formProperties() { return windowProperties; }

std::span<const ControlRow> formLayout() { return formRows; }

}  // namespace kerbolin
