#pragma once

#include <QByteArray>
#include <string>

class TForm;
class TPublished;

// Reads a form description into the form; throws EFormError naming Source, the object and the
// setting at fault. Source names the description in messages.
void ReadFormDescription(TForm& Form, const TPublished& Published, const QByteArray& Json,
                         const std::string& Source);
