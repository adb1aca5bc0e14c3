// SPDX-License-Identifier: GPL-3.0-or-later
#include "components/FormReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <set>
#include <string_view>

#include "components/ExtCtrls.h"
#include "components/StdCtrls.h"

namespace comp {

TComponent* CreateComponent(const std::string& className, TComponent* owner)
{
    if (className == "TLabel")
        return new TLabel(owner);
    if (className == "TScrollBar")
        return new TScrollBar(owner);
    if (className == "TCheckBox")
        return new TCheckBox(owner);
    if (className == "TButton")
        return new TButton(owner);
    if (className == "TTimer")
        return new TTimer(owner);
    if (className == "TShape")
        return new TShape(owner);
    if (className == "TImage")
        return new TImage(owner);
    return nullptr;
}

// ---------------------------------------------------------------------------------------- reader

namespace {

class Reader {
public:
    Reader(TForm& form, const std::string& text, const ResourceLoader& resources)
        : form_(form), text_(text), resources_(resources)
    {
    }

    void Run()
    {
        std::string name, cls;
        if (!NextLine())
            Fail("the form description is empty");
        if (!ParseObjectLine(name, cls))
            Fail("\"object <Name>: <Class>\" is expected");
        component_ = name;
        if (cls != form_.ClassName())
            Fail("the form is of class " + cls + ", but " + form_.ClassName() + " is being built");
        form_.SetName(name);
        form_.BeginLoading();
        std::vector<TComponent*> created;
        bool closed = false;
        while (NextLine()) {
            std::string childName, childClass;
            if (Trimmed() == "end") {
                closed = true;
                break;
            }
            if (ParseObjectLine(childName, childClass)) {
                created.push_back(ReadChild(childName, childClass));
                component_ = name;
                continue;
            }
            ReadProperty(form_);
        }
        if (!closed)
            Fail("\"end\" of " + name + " is missing");
        while (NextLine())
            Fail("unexpected text after the end of the form");
        AttachEvents();
        for (TComponent* c : created)
            LoadedStep(*c);
        component_ = name;
        property_.clear();
        try {
            form_.Loaded();
        } catch (const EReadError& e) {
            throw EReadError("Form description: " + e.Message());
        }
    }

private:
    TComponent* ReadChild(const std::string& name, const std::string& cls)
    {
        component_ = name;
        property_.clear();
        if (!seen_.insert(name).second)
            Fail("a component named " + name + " exists already");
        TComponent* c = CreateComponent(cls, &form_);
        if (!c)
            Fail("unknown class " + cls);
        c->SetName(name);
        lines_[c][""] = lineNo_;
        c->BeginLoading();
        try {
            form_.BindField(c);
        } catch (const EReadError& e) {
            Fail(e.Message());
        }
        while (true) {
            if (!NextLine())
                Fail("\"end\" of " + name + " is missing");
            if (Trimmed() == "end")
                return c;
            std::string n2, c2;
            if (ParseObjectLine(n2, c2))
                Fail("components cannot be nested inside " + name);
            ReadProperty(*c);
        }
    }

    void ReadProperty(TComponent& target)
    {
        const std::string line = Trimmed();
        std::size_t i = 0;
        std::string prop;
        while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_' || line[i] == '.'))
            prop += line[i++];
        property_ = prop;
        if (prop.empty())
            Fail("a property name is expected");
        SkipSpace(line, i);
        if (i >= line.size() || line[i] != '=')
            Fail("\"=\" is expected after the property name");
        ++i;
        SkipSpace(line, i);
        PropValue v = ParseValue(line, i);
        SkipSpace(line, i);
        if (i != line.size())
            Fail("unexpected text after the value");
        if (IsEvent(prop))
            events_.push_back({&target, component_, prop, std::move(v)});
        else {
            Apply(target, prop, v);
            lines_[&target][prop] = lineNo_;
        }
        property_.clear();
    }

    // A component checks the properties that only make sense together once it has all of them
    // (a slider's range and position); a mistake names the property and the line it was given on.
    void LoadedStep(TComponent& c)
    {
        component_ = c.Name();
        property_.clear();
        try {
            c.Loaded();
        } catch (const EPropertyError& e) {
            const auto& given = lines_[&c];
            const auto at = given.find(e.Property());
            lineNo_ = at != given.end() ? at->second : given.at("");
            property_ = e.Property();
            Fail(e.Message());
        }
    }

    // "OnChange", "OnClick": an event names a method of the form.
    static bool IsEvent(const std::string& prop)
    {
        return prop.size() > 2 && prop.compare(0, 2, "On") == 0 && std::isupper(static_cast<unsigned char>(prop[2]));
    }

    void Apply(TComponent& target, const std::string& prop, const PropValue& v)
    {
        try {
            if (prop == "Picture" && dynamic_cast<TImage*>(&target))
                LoadPicture(static_cast<TImage&>(target), v);
            else
                target.SetProperty(prop, v);
        } catch (const EReadError& e) {
            Fail(e.Message());
        } catch (const EJPEG& e) {
            throw EJPEG(Context() + e.Message());
        }
    }

    // Handlers are attached once every component has been read. Attached as they come, a setter
    // on a later line (a slider's Position, a check box's Checked) would run a handler of the
    // form while the components that handler writes to do not exist yet. Errors still name the
    // line the handler was given on.
    void AttachEvents()
    {
        for (const PendingEvent& e : events_) {
            lineNo_ = e.value.line;
            component_ = e.component;
            property_ = e.property;
            AttachEvent(*e.target, e.property, e.value);
        }
        property_.clear();
    }

    // An event names a method of the form; the component gets the method itself.
    void AttachEvent(TComponent& target, const std::string& prop, const PropValue& v)
    {
        TForm::Method method;
        try {
            method = form_.FindMethod(v.AsIdent());
            if (!method)
                v.Invalid("unknown handler " + v.text);
        } catch (const EReadError& e) {
            Fail(e.Message());
        }
        if (!target.SetEvent(prop, std::move(method)))
            Fail("unknown property \"" + prop + "\" of class " + target.ClassName());
    }

    void LoadPicture(TImage& image, const PropValue& v)
    {
        const std::string& resource = v.AsString();
        if (!resources_)
            v.Invalid("no embedded resources to take picture " + resource + " from");
        const std::vector<std::uint8_t> bytes = resources_(resource);
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->LoadFromMemory(bytes.data(), bytes.size());
        image.Picture()->SetGraphic(std::move(jpeg));
    }

    PropValue ParseValue(const std::string& s, std::size_t& i)
    {
        PropValue v;
        v.line = lineNo_;
        if (i >= s.size())
            Fail("a value is expected");
        const char c = s[i];
        if (c == '\'') {
            v.kind = PropValue::Kind::String;
            ++i;
            while (true) {
                if (i >= s.size())
                    Fail("the string is not closed");
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        v.text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                v.text += s[i++];
            }
            return v;
        }
        if (c == '-' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) {
            v.kind = PropValue::Kind::Integer;
            bool neg = false;
            if (s[i] == '-') {
                neg = true;
                ++i;
            }
            int base = 10;
            if (i < s.size() && s[i] == '$') {
                base = 16;
                ++i;
            }
            std::size_t start = i;
            long long value = 0;
            while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
                const char d = s[i];
                if (base == 10 && !std::isdigit(static_cast<unsigned char>(d)))
                    break;
                const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10);
                value = value * base + digit;
                if (value > INT32_MAX + 1LL)
                    Fail("the number is too large");
                ++i;
            }
            if (i == start)
                Fail("a number is expected");
            v.integer = neg ? -value : value;
            if (v.integer > INT32_MAX)
                Fail("the number is too large");
            return v;
        }
        if (c == '[') {
            v.kind = PropValue::Kind::Set;
            ++i;
            SkipSpace(s, i);
            if (i < s.size() && s[i] == ']') {
                ++i;
                return v;
            }
            while (true) {
                SkipSpace(s, i);
                std::string id = Ident(s, i);
                if (id.empty())
                    Fail("an identifier is expected in the set");
                v.set.push_back(id);
                SkipSpace(s, i);
                if (i < s.size() && s[i] == ',') {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == ']') {
                    ++i;
                    return v;
                }
                Fail("\",\" or \"]\" is expected in the set");
            }
        }
        v.kind = PropValue::Kind::Ident;
        v.text = Ident(s, i);
        if (v.text.empty())
            Fail("a value is expected");
        return v;
    }

    static std::string Ident(const std::string& s, std::size_t& i)
    {
        std::string id;
        if (i < s.size() && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_'))
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                id += s[i++];
        return id;
    }

    static void SkipSpace(const std::string& s, std::size_t& i)
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }

    bool ParseObjectLine(std::string& name, std::string& cls)
    {
        const std::string line = Trimmed();
        if (line.rfind("object ", 0) != 0)
            return false;
        std::size_t i = 7;
        SkipSpace(line, i);
        name = Ident(line, i);
        SkipSpace(line, i);
        if (name.empty() || i >= line.size() || line[i] != ':')
            Fail("\"object <Name>: <Class>\" is expected");
        ++i;
        SkipSpace(line, i);
        cls = Ident(line, i);
        SkipSpace(line, i);
        if (cls.empty() || i != line.size())
            Fail("\"object <Name>: <Class>\" is expected");
        return true;
    }

    // Moves to the next line that is not blank or a comment.
    bool NextLine()
    {
        while (pos_ < text_.size()) {
            std::size_t end = text_.find('\n', pos_);
            if (end == std::string::npos)
                end = text_.size();
            line_ = text_.substr(pos_, end - pos_);
            if (!line_.empty() && line_.back() == '\r')
                line_.pop_back();
            pos_ = end + 1;
            ++lineNo_;
            const std::string t = Trimmed();
            if (!t.empty() && t.rfind("//", 0) != 0)
                return true;
        }
        return false;
    }

    std::string Trimmed() const
    {
        std::size_t b = line_.find_first_not_of(" \t");
        if (b == std::string::npos)
            return {};
        std::size_t e = line_.find_last_not_of(" \t");
        return line_.substr(b, e - b + 1);
    }

    std::string Context() const
    {
        std::string s = "Form description, line " + std::to_string(lineNo_);
        if (!component_.empty())
            s += ", component " + component_;
        if (!property_.empty())
            s += ", property " + property_;
        return s + ": ";
    }

    [[noreturn]] void Fail(const std::string& why) const { throw EReadError(Context() + why); }

    TForm& form_;
    const std::string& text_;
    const ResourceLoader& resources_;
    std::size_t pos_ = 0;
    int lineNo_ = 0;
    std::string line_;
    std::string component_, property_;
    std::set<std::string> seen_;
    struct PendingEvent {
        TComponent* target; // owned by the form
        std::string component, property;
        PropValue value;
    };
    std::vector<PendingEvent> events_;
    // The line each component's properties were last given on ("": its object line).
    std::map<const TComponent*, std::map<std::string, int>> lines_;
};

} // namespace

void ReadForm(TForm& form, const std::string& text, const ResourceLoader& resources)
{
    Reader(form, text, resources).Run();
}

} // namespace comp
