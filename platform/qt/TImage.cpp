/*
 * Applies Picture by loading the file as the setting is read, so an unreadable image throws there
 * and not while painting.
 */
#include "TImage.h"

#include <QJsonValue>

#include "SettingValues.h"

TSettings TImage::Settings() {
    return With(ControlSettings(),
                {
                    {"Picture", For<TImage>([](TImage& I, const QJsonValue& V, auto&) {
                         I.Picture().LoadFromFile(TextOf(V));
                     })},
                });
}

void TImage::Paint() {
    TGraphicControl::Paint();
    Canvas()->Draw(0, 0, FPicture);
}
