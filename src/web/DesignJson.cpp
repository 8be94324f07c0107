// The window's stored description as the page receives it, JSON.
#include "web/DesignJson.h"

#include "form/WindowDesign.h"
#include "game/frmZeltor.h"
#include "platform/KeyCodes.h"
#include "platform/RandomSource.h"
#include "platform/TimerService.h"
#include "platform/VirtualKeys.h"
#include "script/JsonWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zeltor::web {

namespace {

const char* kindName(design::Kind kind) {
    using design::Kind;
    switch (kind) {
    case Kind::PictureBox:
        return "picture";
    case Kind::Label:
        return "label";
    case Kind::TextBox:
        return "text";
    case Kind::Button:
        return "button";
    case Kind::Notice:
        return "notice";
    }
    return "";
}

const char* fontName(design::Font font) {
    using design::Font;
    switch (font) {
    case Font::None:
        return "";
    case Font::Window:
        return "window";
    case Font::Score:
        return "score";
    case Font::Notice:
        return "notice";
    }
    return "";
}

void pixels(script::JsonWriter& json, const design::Place& place) {
    for (const auto& [key, twips] :
         {std::pair{"left", place.left}, std::pair{"top", place.top},
          std::pair{"width", place.width}, std::pair{"height", place.height}}) {
        json.key(key);
        json.number(twips / kTwipsPerPixel);
    }
}

void control(script::JsonWriter& json, const design::Control& stored) {
    json.beginObject();
    json.key("name");
    json.string(stored.name);
    json.key("kind");
    json.string(kindName(stored.kind));
    pixels(json, stored.place);
    json.key("tabIndex");
    json.number(stored.tabIndex);
    json.key("focus");
    json.boolean(design::takesFocus(stored.kind));
    json.key("layer");
    json.number(design::windowLayer(stored.kind));
    json.key("text");
    json.string(stored.text);
    json.key("font");
    json.string(fontName(stored.font));
    if (stored.buddy) {
        json.key("buddy");
        json.string(stored.buddy);
    }
    json.endObject();
}

void font(script::JsonWriter& json, int points, int weight) {
    json.beginObject();
    json.key("points");
    json.number(points);
    json.key("weight");
    json.number(weight);
    json.endObject();
}

void keyTable(script::JsonWriter& json,
              const std::vector<std::pair<std::string, std::int16_t>>& keys) {
    json.beginObject();
    for (const auto& [name, code] : keys) {
        json.key(name);
        json.number(code);
    }
    json.endObject();
}

} // namespace

// The window's text boxes in their stored order, as zeltor_text numbers them.
const std::vector<const design::Control*>& textBoxes() {
    static const std::vector<const design::Control*> boxes = [] {
        std::vector<const design::Control*> stored;
        for (const design::Control* control : design::kWindowControls)
            if (control->kind == design::Kind::TextBox) stored.push_back(control);
        return stored;
    }();
    return boxes;
}

// The window's stored description, in pixels, for the page to build its window from: the client
// area and caption; the controls with their kinds, places, tab indexes, texts and fonts; the play
// field's border and its layers back to front, each with its picture (by its name, whose file
// the page names) or, for the notice, its caption; the fonts with the faces that stand in for
// the stored one and the notice's cut of the font's coverage; the text boxes as zeltor_text
// numbers them; and the key table: a symbol's code first (by KeyboardEvent.key), else the key's
// place's (KeyboardEvent.code), with the keys that steer and fire.
std::string designJson() {
    script::JsonWriter json;
    json.beginObject();
    json.key("caption");
    json.string(design::kCaption);
    json.key("width");
    json.number(design::kClientWidth / kTwipsPerPixel);
    json.key("height");
    json.number(design::kClientHeight / kTwipsPerPixel);
    json.key("border");
    json.number(design::kPicture1BorderPixels);
    json.key("fonts");
    json.beginObject();
    json.key("families");
    json.beginArray();
    for (const char* family : design::kFontFamilies)
        json.string(family);
    json.endArray();
    json.key("score");
    font(json, design::kScoreFontPoints, design::kScoreFontWeight);
    json.key("notice");
    font(json, design::kNoticeFontPoints, design::kNoticeFontWeight);
    json.key("noticeInkAlpha");
    json.number(design::kNoticeInkAlpha);
    json.endObject();
    json.key("controls");
    json.beginArray();
    for (const design::Control* stored : design::kWindowControls)
        control(json, *stored);
    control(json, design::lblGameover);
    json.endArray();
    json.key("boxes");
    json.beginArray();
    for (const design::Control* box : textBoxes())
        json.string(box->name);
    json.endArray();
    json.key("pictures");
    json.beginArray();
    for (const char* name : design::kPictureNames)
        json.string(name);
    json.endArray();
    json.key("layers");
    json.beginArray();
    RandomSource random;
    TimerService serving;
    const frmZeltor form(serving, random);
    for (std::size_t i = 0; i < design::kPlayFieldLayers.size(); ++i) {
        const design::Layer& layer = design::kPlayFieldLayers[i];
        json.beginObject();
        json.key("name");
        json.string(layer.name);
        if (!layer.picture) {
            pixels(json, design::lblGameover.place);
        } else {
            const Image& image = *form.layerImage(i);
            json.key("picture");
            json.string(design::pictureName(*layer.picture));
            json.key("width");
            json.number(image.Width() / kTwipsPerPixel);
            json.key("height");
            json.number(image.Height() / kTwipsPerPixel);
        }
        json.endObject();
    }
    json.endArray();
    json.key("keys");
    json.beginObject();
    json.key("letters");
    keyTable(json, keys::pageLetters());
    json.key("places");
    keyTable(json, keys::pagePlaces());
    json.key("game");
    json.beginArray();
    for (const std::int16_t code : {vbKeySpace, vbKeyLeft, vbKeyUp, vbKeyRight, vbKeyDown})
        json.number(code);
    json.endArray();
    json.key("space");
    json.number(vbKeySpace);
    // The keys the touch controls and gamepads give.
    json.key("named");
    json.beginObject();
    for (const auto& [name, code] :
         {std::pair{"left", vbKeyLeft}, std::pair{"up", vbKeyUp}, std::pair{"right", vbKeyRight},
          std::pair{"down", vbKeyDown}, std::pair{"space", vbKeySpace}, std::pair{"s", vbKeyS}}) {
        json.key(name);
        json.number(code);
    }
    json.endObject();
    json.endObject();
    json.endObject();
    return json.text();
}

} // namespace zeltor::web
