// The designed tab order of a form's controls, which FLTK's own (the children's
// order) is not.
#pragma once

#include <vector>

#include "forms/form.h"

namespace toravell {

// The controls under one parent in tab order; a group box's children take the
// group box's place.
void appendTabOrder(const Form& form, const Control* parent, std::vector<const Control*>& out);

}  // namespace toravell
