// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a form and its components from a form description:
//
//   object Form1: TForm1
//     Caption = 'Text'            strings in single quotes, '' for a quote, UTF-8
//     Font.Height = -10           integers, dotted sub-properties
//     BorderIcons = [biSystemMenu] sets
//     Color = clBlack             identifiers: colours, enumerations, True/False, handlers
//     object Label1: TLabel       nested components, in painting order
//       OnClick = Label1Click     events name a method of the form
//     end
//   end
//
// Anything unknown (class, property, value, handler) or malformed is refused with an EReadError
// that names the line, the component and the property. Properties that only make sense together
// (a slider's Min, Max and Position) may come in any order: each component checks them in its
// Loaded step, once all of its lines are read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "components/Forms.h"
#include "components/PropValue.h"

namespace comp {

// Gives the bytes of an embedded resource by name (pictures); throws EReadError if unknown.
using ResourceLoader = std::function<std::vector<std::uint8_t>(const std::string& name)>;

// Reads the description into an already constructed form of the right class (its root object
// must name that class), creating the components with the form as their owner.
void ReadForm(TForm& form, const std::string& text, const ResourceLoader& resources);

// Creates a component by class name ("TLabel"); nullptr when the class is unknown.
TComponent* CreateComponent(const std::string& className, TComponent* owner);

} // namespace comp
