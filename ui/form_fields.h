#pragma once
// The window's fields joined to the layout: which field of TForm1 each
// row's control of the shared table (layout/form_layout.h) is, and the
// table as the Qt window reads it.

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
