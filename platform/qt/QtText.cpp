/*
 * Prepares text for Qt: each CR LF pair becomes one LF, while a lone CR stays.
 */
#include "QtText.h"

QString ToDisplayText(const std::string& Text) {
    return QString::fromStdString(Text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int TextFlags(TTextWrap Wrap) {
    const int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    return Wrap == TTextWrap::Words ? Flags | Qt::TextWordWrap : Flags;
}
