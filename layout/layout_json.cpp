// Writes the window's layout table and the texts and timings beside it as
// one JSON object, for the web page's generator: into the file named by
// the argument, or on stdout.

#include <cstdio>
#include <string>
#include <string_view>

#include "form_layout.h"

namespace {

using namespace kerbolin;

std::string quoted(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;  // UTF-8 passes as it is
        }
    }
    return out + '"';
}

std::string_view nameOf(ControlClass kind) {
    switch (kind) {
    case ControlClass::TabbedNotebook: return "TabbedNotebook";
    case ControlClass::TabPage: return "TabPage";
    case ControlClass::GroupBox: return "GroupBox";
    case ControlClass::Label: return "Label";
    case ControlClass::Edit: return "Edit";
    case ControlClass::BitBtn: return "BitBtn";
    case ControlClass::Panel: return "Panel";
    case ControlClass::Button: return "Button";
    }
    return "";
}

std::string_view nameOf(DesignFont font) {
    switch (font) {
    case DesignFont::Parent: return "Parent";
    case DesignFont::TimesNewRoman: return "TimesNewRoman";
    case DesignFont::ArialBold: return "ArialBold";
    case DesignFont::MsSansSerif: return "MsSansSerif";
    }
    return "";
}

std::string_view nameOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Left: return "left";
    case TextAlignment::Right: return "right";
    case TextAlignment::Center: return "center";
    }
    return "";
}

std::string_view nameOf(Bevel bevel) {
    switch (bevel) {
    case Bevel::None: return "none";
    case Bevel::Raised: return "raised";
    case Bevel::Lowered: return "lowered";
    }
    return "";
}

// One "key": value pair, with the comma before all but the first.
class Object {
public:
    explicit Object(std::string& out) : out_(out) { out_ += '{'; }
    ~Object() { out_ += '}'; }
    Object& raw(std::string_view key, std::string_view json) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += quoted(key);
        out_ += ':';
        out_ += json;
        return *this;
    }
    Object& text(std::string_view key, std::string_view value) { return raw(key, quoted(value)); }
    Object& number(std::string_view key, int value) { return raw(key, std::to_string(value)); }
    Object& flag(std::string_view key, bool value) { return raw(key, value ? "true" : "false"); }

private:
    std::string& out_;
    bool first_ = true;
};

std::string controlJson(const ControlRow& row) {
    std::string out;
    {
        Object o(out);
        o.text("name", row.name)
            .text("kind", nameOf(row.kind))
            .text("parent", row.parent)
            .text("key", row.key())
            .number("left", row.left)
            .number("top", row.top)
            .number("width", row.width)
            .number("height", row.height)
            .text("text", row.text)
            .text("font", nameOf(row.font))
            .text("hint", row.hint)
            .flag("showHint", row.showHint)
            .number("tabOrder", row.tabOrder)
            .text("alignment", nameOf(row.alignment))
            .flag("wordWrap", row.wordWrap)
            .text("bevel", nameOf(row.bevel))
            .text("accessibleName", row.accessibleName)
            .text("accessibleDescription", row.accessibleDescription);
    }
    return out;
}

std::string fontJson(const FontSubstitute& font) {
    std::string out;
    {
        Object o(out);
        o.text("font", nameOf(font.font))
            .number("designHeight", font.designHeight)
            .text("family", font.family)
            .number("pixelSize", font.pixelSize)
            .flag("bold", font.bold)
            .number("textHeight", textHeightOf(font.font));
    }
    return out;
}

template <typename Rows, typename ToJson>
std::string list(const Rows& rows, ToJson toJson) {
    std::string out = "[";
    for (const auto& row : rows) {
        if (out.size() > 1) out += ",\n";
        out += toJson(row);
    }
    return out + "]";
}

std::string fieldJson(const FieldControls& field) {
    std::string out;
    {
        const auto names = [](const auto& controls) {
            std::string json = "[";
            for (const std::string_view name : controls) json += (json.size() > 1 ? "," : "") + quoted(name);
            return json + "]";
        };
        Object(out)
            .text("field", field.field)
            .raw("results", names(field.results))
            .raw("buttons", names(field.buttons));
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    const FormProperties& form = windowProperties;
    std::string out;
    {
        Object root(out);
        std::string formJson;
        {
            Object o(formJson);
            o.text("caption", form.caption)
                .number("left", form.left)
                .number("top", form.top)
                .number("clientWidth", form.clientWidth)
                .number("clientHeight", form.clientHeight)
                .number("designPixelsPerInch", form.designPixelsPerInch)
                .number("designTextHeight", form.designTextHeight)
                .number("tabWidth", form.tabWidth)
                .number("tabPadding", form.tabPadding)
                .number("pageMargin", form.pageMargin)
                .number("initialPageIndex", form.initialPageIndex);
        }
        std::string pages;
        {
            Object pagesObject(pages);
            pagesObject.text("calculation", calculationPageCaption).text("information", informationPageCaption);
        }
        std::string hints;
        {
            Object(hints)
                .number("delayMilliseconds", hintDelayMilliseconds)
                .number("gapBelowControl", hintGapBelowControl);
        }
        std::string status;
        {
            Object statusObject(status);
            statusObject.number("pauseMilliseconds", statusPauseMilliseconds);
        }
        std::string dialog;
        {
            Object(dialog)
                .text("warningCaption", warningCaption)
                .text("informationCaption", informationCaption)
                .text("okCaption", okButtonCaption);
        }
        std::string lookJson;
        {
            std::string palette;
            Object(palette)
                .text("face", look.face)
                .text("light", look.light)
                .text("dark", look.dark)
                .text("shadow", look.shadow)
                .text("text", look.text)
                .text("window", look.window);
            Object(lookJson)
                .number("fieldMaxLength", look.fieldMaxLength)
                .text("hintBackground", look.hintBackground)
                .raw("palette", palette);
        }
        root.raw("form", formJson)
            .raw("pages", pages)
            .raw("controls", list(formRows, controlJson))
            .raw("fonts", list(fontSubstitutes, fontJson))
            .raw("fields", list(fieldControls, fieldJson))
            .raw("look", lookJson)
            .raw("hints", hints)
            .raw("status", status)
            .raw("dialog", dialog);
    }
    out += '\n';
    std::FILE* file = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!file) return 1;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}
