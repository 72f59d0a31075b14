// SPDX-License-Identifier: MIT
#include "window_markup.h"

#include "design_json.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace velkrin {
namespace {

// Text as markup takes it, in an element or an attribute's quotes.
std::string escaped(std::string_view text)
{
    std::string out;
    // One pass over the input, so the ampersand of an entity just added is not escaped again. An
    // apostrophe stays as it is, so attribute values must sit in double quotes.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// As a script writes a number: 8, 9.75.
std::string number(double value)
{
    char text[32];
    // %g drops trailing zeros, where std::to_string would give 8.000000, and keeps six significant
    // digits, well within the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string px(int value)
{
    return std::to_string(value) + "px";
}

// Appends the control's element to out and, before closing it, calls itself for the controls that
// name this one as parent. That ends only while names are not empty and parents form no cycle: an
// empty name would match every top-level control.
void controlInto(std::string& out, const forms::Form& form, const forms::Control& control)
{
    const auto& [x, y, width, height] = control.box;
    std::string tag = "div";
    std::string attributes;
    std::string content;
    switch (control.kind) {
    case forms::Kind::Panel:
        attributes = " aria-hidden=\"true\"";
        break;
    case forms::Kind::PictureBox:
        tag = "canvas";
        // A canvas has a bitmap size apart from its style size: without these attributes it would
        // be 300 by 150, stretched to the box.
        attributes = " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" role=\"img\"";
        break;
    case forms::Kind::Frame:
        attributes = " role=\"group\"";
        content = "<span class=\"caption\"";
        if (control.captionColour) {
            const forms::Colour c = *control.captionColour;
            content += " style=\"color: rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", "
                + std::to_string(c.blue) + ")\"";
        }
        content += ">" + escaped(control.caption) + "</span>";
        break;
    case forms::Kind::Label:
        tag = "span";
        // A screen reader says the new text when it changes, without breaking in.
        attributes = " aria-live=\"polite\"";
        break;
    case forms::Kind::TextBox:
        tag = "textarea";
        attributes = " readonly";
        // The parser drops a first line break, so one more goes before a text that has one.
        content = (control.caption.starts_with('\n') ? "\n" : "") + escaped(control.caption);
        break;
    case forms::Kind::Button:
        tag = "button";
        attributes = " type=\"button\"";
        content = escaped(control.caption);
        break;
    case forms::Kind::Container:
    case forms::Kind::MenuItem:
        break;
    }
    // A group takes no name from its content, so a frame without an accessible name falls back to
    // its caption.
    const std::string_view name = !control.accessibleName.empty() ? control.accessibleName
        : control.kind == forms::Kind::Frame                        ? control.caption
                                                                    : std::string_view{};
    if (!name.empty())
        attributes += " aria-label=\"" + escaped(name) + "\"";
    if (!control.visible)
        attributes += " hidden";
    std::string style = "left: " + px(x) + "; top: " + px(y);
    // A label's size is its text's.
    if (control.kind != forms::Kind::Label)
        style += "; width: " + px(width) + "; height: " + px(height);
    // A control without a size of its own takes the window's, not its frame's.
    style += "; font-size: " + (control.points > 0 ? number(control.points) + "pt" : std::string("var(--form-points)"));
    // The form's name goes into the id so that two windows on one page can use the same control
    // name: Score in Main becomes Main.Score. The attributes gathered above each bring their own
    // leading space.
    out += "<" + tag + " id=\"" + escaped(form.name) + "." + escaped(control.name) + "\" data-name=\""
        + escaped(control.name) + "\" class=\"control " + KindName(control.kind) + "\" style=\"" + style + "\""
        + attributes + ">" + content;
    for (const forms::Control& child : form.controls) {
        if (child.parent == control.name)
            controlInto(out, form, child);
    }
    out += "</" + tag + ">";
}

} // namespace

std::string WindowMarkup(const forms::Form& form)
{
    // Controls inherit --form-points from this element, and controlInto refers to it where a
    // control has no point size.
    std::string out = "<div class=\"window\" id=\"" + escaped(form.name) + "\" style=\"--form-points: "
        + number(form.points) + "pt; font-size: var(--form-points)\"><div class=\"title\">" + escaped(form.caption)
        + "</div>";
    std::string menus;
    for (const forms::Control& menu : form.controls) {
        // An empty caption has no first letter to take as the key below.
        if (menu.kind != forms::Kind::MenuItem || menu.caption.empty())
            continue;
        // Alt and the first letter, underlined, choose it, as on the desktop.
        const char key = menu.caption[0];
        // For Game the shortcut is Alt+G, the marked letter G and the rest "ame". The key is one
        // byte, so a caption must start with a single-byte character. The cast to unsigned char is
        // needed because toupper is undefined for other negative values.
        menus += "<button id=\"" + escaped(form.name) + "." + escaped(menu.name)
            + "\" role=\"menuitem\" aria-keyshortcuts=\"Alt+"
            + escaped(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key)))))
            + "\"><span class=\"access-key\">" + escaped(std::string(1, key)) + "</span>"
            + escaped(menu.caption.substr(1)) + "</button>";
    }
    if (!menus.empty())
        out += "<div class=\"menubar\" role=\"menubar\">" + menus + "</div>";
    out += "<div class=\"client\" style=\"width: " + px(form.clientWidth) + "; height: " + px(form.clientHeight)
        + "\">";
    // Only top-level controls start here; controlInto reaches the nested ones, which would
    // otherwise be written twice.
    for (const forms::Control& control : form.controls) {
        if (control.parent.empty() && control.kind != forms::Kind::MenuItem)
            controlInto(out, form, control);
    }
    return out + "</div></div>";
}

} // namespace velkrin
