#pragma once
// The main window's layout as the Qt window uses it: the shared table of
// layout/form_layout.h, and which field of TForm1 each row's control is.

#include <span>
#include <string_view>

#include "form_layout.h"

class QWidget;

namespace kerbolin {

class TForm1;

// Sets a field of the window to the control built from a row; false if the
// control is not of the field's class.
using FieldBinding = bool (*)(TForm1& form, QWidget* control);

// The binding of the field named like the control, or null for a row
// without a name (a page).
FieldBinding fieldBinding(std::string_view controlName);

const FormProperties& formProperties();
std::span<const ControlRow> formLayout();

}  // namespace kerbolin
