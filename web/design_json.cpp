// SPDX-License-Identifier: MIT
#include "design_json.h"

#include "picture/picture.h"
#include "scene/forms.h"
#include "scene/scene.h"
#include "scene/sprite_state.h"

#include <string_view>

namespace velkrin {
namespace {

// Appends `text` as a quoted JSON string. Bytes other than the four cases pass through unchanged,
// so UTF-8 sequences stay whole. For example, a"b is written as "a\"b".
void escapeInto(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        // The page carries the design inside a script element, which no "</" may end early.
        case '<': out += "\\u003c"; break;
        default: out += c;
        }
    }
    out += '"';
}

void colourInto(std::string& out, forms::Colour colour)
{
    out += "[" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue)
        + "]";
}

// Appends one window as a JSON object at the end of `out`, so the caller must already have written
// the key it belongs to. Controls keep the table's order, in one flat list where each names its
// parent instead of being nested in it.
void formInto(std::string& out, const forms::Form& form)
{
    out += "{\"name\":";
    escapeInto(out, form.name);
    out += ",\"caption\":";
    escapeInto(out, form.caption);
    out += ",\"width\":" + std::to_string(form.clientWidth) + ",\"height\":" + std::to_string(form.clientHeight)
        + ",\"points\":" + std::to_string(form.points) + ",\"controls\":[";
    bool first = true;
    for (const forms::Control& c : form.controls) {
        // The comma goes before each object but the first, so the list has none trailing, and a
        // form with no controls gives [].
        out += first ? "{" : ",{";
        first = false;
        out += "\"name\":";
        escapeInto(out, c.name);
        // The kind is written without escaping, which holds as long as KindName returns plain
        // words. A name added there with a quote or backslash would break the JSON.
        out += std::string(",\"kind\":\"") + KindName(c.kind) + "\",\"parent\":";
        escapeInto(out, c.parent);
        out += ",\"box\":[" + std::to_string(c.box.x) + "," + std::to_string(c.box.y) + ","
            + std::to_string(c.box.width) + "," + std::to_string(c.box.height) + "],\"caption\":";
        escapeInto(out, c.caption);
        out += ",\"accessibleName\":";
        escapeInto(out, c.accessibleName);
        out += ",\"points\":" + std::to_string(c.points) + ",\"visible\":" + (c.visible ? "true" : "false");
        // The key is left out when the control has no colour of its own, so a reader must test for
        // it instead of expecting null.
        if (c.captionColour) {
            out += ",\"captionColour\":";
            colourInto(out, *c.captionColour);
        }
        out += "}";
    }
    out += "]}";
}

} // namespace

const char* KindName(forms::Kind kind)
{
    switch (kind) {
    case forms::Kind::Panel: return "panel";
    case forms::Kind::PictureBox: return "picture";
    case forms::Kind::Frame: return "frame";
    case forms::Kind::Label: return "label";
    case forms::Kind::TextBox: return "text";
    case forms::Kind::Button: return "button";
    case forms::Kind::Container: return "container";
    case forms::Kind::MenuItem: return "menu";
    }
    // Reached only by a value outside the cases above. A kind added to the enumeration needs its
    // case here, or the design would carry an empty kind for it.
    return "";
}

const std::string& DesignJson()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The helpers only append, which makes the order of the
    // statements below the order of the keys.
    static const std::string json = [] {
        std::string out = "{\"frmMain\":";
        formInto(out, forms::frmMain);
        out += ",\"frmAuthor\":";
        formInto(out, forms::frmAuthor);
        out += ",\"highlight\":";
        colourInto(out, forms::kHighlight);
        out += ",\"plain\":";
        colourInto(out, forms::kPlain);
        out += ",\"timerInterval\":" + std::to_string(forms::kTimer1Interval);
        // What the labels can come to say, so that the page can make room for the widest.
        out += ",\"bounds\":[" + std::to_string(kMaxX) + "," + std::to_string(kMaxY) + "],\"facings\":[";
        for (std::size_t i = 0; i < kFacings.size(); ++i) {
            out += i == 0 ? "" : ",";
            escapeInto(out, kFacings[i]);
        }
        // The picture files in the order the start needs them, and the largest worth fetching.
        out += "],\"pictures\":[";
        // Kept in the order PictureFiles gives; make_page moves JPEGs to the front only in its own
        // separate list.
        const std::vector<std::string_view> files = PictureFiles();
        for (std::size_t i = 0; i < files.size(); ++i) {
            out += i == 0 ? "" : ",";
            escapeInto(out, files[i]);
        }
        // The same limit LoadPicture passes when it reads a file from disk, so both front ends
        // take their size limit from one constant.
        out += "],\"maxFileBytes\":" + std::to_string(kMaxPictureFileBytes) + ",\"tooLargeFile\":";
        escapeInto(out, kPictureFileTooLarge);
        out += "}";
        return out;
    }();
    return json;
}

} // namespace velkrin
