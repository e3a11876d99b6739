#pragma once

class TForm;

// Builds the form from its description: creates the components it lists, all owned by the form,
// in the order given, applies their settings in the alphabetical order of the settings' names
// (the order Qt keeps a JSON object's members in; JSON gives them none), has the form bind its
// fields, then runs the form's OnCreate. Throws EFormError naming the description, the object
// and the setting at fault.
void BuildForm(TForm& Form);
