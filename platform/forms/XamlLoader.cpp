/*
 * Builds a page's element tree from an XML document, stopping with a markup error that names file,
 * line and column. Run checks the size and parses, then Walk configures the page from the root
 * element and works through the remaining elements with an explicit stack. Configure sorts an
 * element's attributes into names, properties and events and applies them through the tables of
 * its ElementKind. Top-level children and names are held back until the walk has finished, and
 * only then handed to the page.
 */
#include "forms/XamlLoader.h"

#include "core/MarkupError.h"
#include "core/TypeName.h"
#include "forms/MarkupAttributes.h"
#include "forms/MarkupSchema.h"
#include "forms/TextPosition.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace Forms {

namespace {

// Both parts are views into the name that was split; the prefix is empty when there was no colon.
struct QualifiedName
{
    std::string_view prefix;
    std::string_view local;
};

// Gives a parameter list for messages, as in "(A, B)", or "()" for none.
std::string describe(const std::vector<const std::type_info*>& types)
{
    std::string text = "(";
    for (std::size_t i = 0; i < types.size(); ++i) {
        text += (i ? ", " : "") + Platform::typeName(*types[i]);
    }
    return text + ")";
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One load of one document; it throws at the first fault.
class Loading
{
public:
    // Keeps references only, so the page and the document must outlive the object; Load uses it
    // for a single call.
    Loading(Element& page, const MarkupDocument& document) : page_(page), document_(document) {}

    void Run()
    {
        // Checked before parsing, so an oversized text costs no parse.
        if (document_.text.size() > XamlLoader::MaxInputSize) {
            Fail(0, "the document is " + std::to_string(document_.text.size()) + " bytes; at most " +
                        std::to_string(XamlLoader::MaxInputSize) + " are read");
        }
        // Must live until Walk returns: the nodes, attribute names and values used there all point
        // into it. load_buffer parses a copy, so document_.text stays as written and the parser's
        // offsets can be looked up in it.
        pugi::xml_document xml;
        // pugixml expands no DTD entities and loads nothing external.
        auto parsed = xml.load_buffer(document_.text.data(), document_.text.size(), pugi::parse_default,
                                      pugi::encoding_utf8);
        if (!parsed) {
            Fail(parsed.offset, std::string("malformed XML: ") + parsed.description());
        }
        Walk(xml.document_element());
    }

private:
    // An attribute, and where its name starts.
    struct Value
    {
        std::ptrdiff_t offset;
        std::string_view name;
        std::string_view value;
    };

    // An element still to be built. The parent's kind travels along because its add function is
    // what attaches the new element.
    struct Pending
    {
        pugi::xml_node node;
        Element* parent;
        const ElementKind* parentKind;
        int depth;
    };

    // Depth first with a stack of its own, so nesting in the markup does not deepen the call
    // stack. The root is matched against the page before anything is set on it.
    void Walk(pugi::xml_node root)
    {
        const ElementKind& rootKind = KindOf(root);
        if (!rootKind.isKindOf(page_)) {
            Fail(ElementOffset(root), "the root <" + rootKind.name + "> does not fit the page, a " +
                                          Platform::typeName(typeid(page_)));
        }
        if (!document_.isPage(page_)) {
            Fail(ElementOffset(root), "this markup belongs to " + document_.pageClass + ", not to a " +
                                          Platform::typeName(typeid(page_)));
        }
        // The root counts as the first element.
        std::size_t count = 1;
        // Owns the page's direct children during the walk. If a later element fails, they are
        // destroyed here along with what was added to them. Growth of the vector moves the
        // pointers, not the elements, so the addresses kept in pending stay good.
        std::vector<std::unique_ptr<VisualElement>> pageChildren;
        Configure(page_, root, rootKind, true);
        std::vector<Pending> pending;
        PushChildren(pending, root, page_, rootKind, 1);
        while (!pending.empty()) {
            Pending next = pending.back();
            pending.pop_back();
            if (++count > XamlLoader::MaxElements) {
                Fail(ElementOffset(next.node),
                     "more than " + std::to_string(XamlLoader::MaxElements) + " elements in the document");
            }
            // The root is level 1 and its children are level 2.
            if (next.depth > XamlLoader::MaxDepth) {
                Fail(ElementOffset(next.node),
                     "elements nested deeper than " + std::to_string(XamlLoader::MaxDepth) + " levels");
            }
            const ElementKind& kind = KindOf(next.node);
            // A kind without a create function fits an object that exists already, namely the
            // page.
            if (!kind.create) {
                Fail(ElementOffset(next.node), "<" + kind.name + "> can only be the root element");
            }
            auto element = kind.create();
            // Taken before the pointer is moved away below, since the element's own children still
            // need it as their parent.
            Element& created = *element;
            Configure(created, next.node, kind, false);
            // Deeper elements join their parent at once, already configured but before their own
            // children are built.
            if (next.parent == &page_) {
                pageChildren.push_back(std::move(element));
            } else {
                next.parentKind->add(*next.parent, std::move(element));
            }
            PushChildren(pending, next.node, created, kind, next.depth);
        }
        // Only a load that succeeded gives the page its elements and names.
        for (auto& child : pageChildren) {
            rootKind.add(page_, std::move(child));
        }
        // Registered after the children are added, in the order the names were met.
        NameScope& scope = page_.OwnNameScope();
        for (auto& [name, element] : pendingNames_) {
            scope.Register(std::move(name), *element);
        }
    }

    // Children go on the stack last first, so that they are built in document order.
    void PushChildren(std::vector<Pending>& pending, pugi::xml_node node, Element& element,
                      const ElementKind& kind, int depth)
    {
        std::vector<pugi::xml_node> children;
        // With the default parse options pugixml drops text made only of blanks, as well as
        // comments, so indentation does not arrive here; a CDATA section does, and is refused even
        // when blank.
        for (auto child : node.children()) {
            if (child.type() == pugi::node_element) {
                children.push_back(child);
            } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                Fail(child.offset_debug(), "<" + kind.name + "> holds no text");
            }
        }
        // The number of children is checked before any is pushed, so the error points at the first
        // one too many.
        if (kind.children == ElementKind::Children::None && !children.empty()) {
            Fail(ElementOffset(children.front()), "<" + kind.name + "> holds no child elements");
        }
        if (kind.children == ElementKind::Children::One && children.size() > 1) {
            Fail(ElementOffset(children[1]),
                 "<" + kind.name + "> holds one child element; this is a second one");
        }
        // For children A and B the stack gets B, then A; A is popped first, and what it contains
        // is built before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.push_back({*child, &element, &kind, depth + 1});
        }
    }

    // Finds the kind by local name, provided that the name's namespace is the one for elements.
    // The prefix itself is free to choose.
    const ElementKind& KindOf(pugi::xml_node node)
    {
        auto [prefix, local] = Split(node.name(), ElementOffset(node));
        auto space = NamespaceOf(node, prefix);
        // A missing default namespace is let through here and reported below as an unknown
        // element, with the namespace it would need.
        if (!space && !prefix.empty()) {
            Fail(ElementOffset(node), "the prefix \"" + std::string(prefix) + "\" is not declared");
        }
        const ElementKind* kind = MarkupSchema::Find(local);
        if (space != XamlLoader::ElementsNamespace || kind == nullptr) {
            Fail(ElementOffset(node),
                 "unknown element <" + std::string(node.name()) + ">" +
                     (space == XamlLoader::ElementsNamespace
                          ? std::string()
                          : " (elements are in " + std::string(XamlLoader::ElementsNamespace) + ")"));
        }
        return *kind;
    }

    // Works in passes: names and class are handled while the attributes are sorted, then property
    // values are checked, then set, and handlers are attached last. Values from the markup
    // therefore raise no change events in the markup's own handlers.
    void Configure(Element& element, pugi::xml_node node, const ElementKind& kind, bool isRoot)
    {
        // Matched to the attributes by index, so both must run in document order; the list has at
        // least one entry per attribute.
        auto offsets = AttributeOffsets(node);
        std::vector<Value> properties;
        std::vector<Value> events;
        // A set, not a lookup per attribute: that made an element of many attributes quadratic.
        std::set<std::string_view> given;
        std::size_t index = 0;
        for (auto attribute : node.attributes()) {
            Value value{offsets.at(index++), attribute.name(), attribute.value()};
            auto [prefix, local] = Split(value.name, value.offset);
            // pugixml accepts a repeated attribute, so repeats are caught here, by the full name
            // with its prefix.
            if (!given.insert(value.name).second) {
                Fail(value.offset, "the attribute \"" + std::string(value.name) + "\" is given twice");
            }
            // Namespace declarations are no properties; NamespaceOf reads them when a prefix is
            // looked up.
            if (value.name == "xmlns" || prefix == "xmlns") {
                continue;
            }
            if (!prefix.empty()) {
                auto space = NamespaceOf(node, prefix);
                if (!space) {
                    Fail(value.offset, "the prefix \"" + std::string(prefix) + "\" is not declared");
                }
                if (space == XamlLoader::MarkupNamespace && local == "Name") {
                    RegisterName(element, value);
                } else if (space == XamlLoader::MarkupNamespace && local == "Class") {
                    CheckClass(value, isRoot);
                } else {
                    Fail(value.offset,
                         "<" + kind.name + "> has no attribute \"" + std::string(value.name) + "\"");
                }
            } else if (kind.attributes.count(local)) {
                properties.push_back(value);
            } else if (kind.events.count(local)) {
                events.push_back(value);
            } else {
                Fail(value.offset,
                     "<" + kind.name + "> has no attribute \"" + std::string(value.name) + "\"");
            }
        }
        // Every value is read before any is set, so that a property set with another's value at
        // hand never reports that other one's fault as its own.
        auto descriptor = [&](const Value& value) { return kind.attributes.find(value.name)->second; };
        for (const auto& property : properties) {
            Try(kind, property, [&] { descriptor(property)->CheckText(property.value); });
        }
        // In a slider with Value="50" Maximum="100", Maximum goes first: set in written order, 50
        // would be clamped to the default maximum of 1. Within each group the written order stays.
        std::stable_partition(properties.begin(), properties.end(),
                              [&](const Value& value) { return descriptor(value)->IsSetWithOthers(); });
        // Lets a setter look up another attribute of the same element by name; absent ones give
        // nullopt, so the setter can fall back on the element's current value.
        MarkupAttributes attributes([node](std::string_view name) -> std::optional<std::string_view> {
            auto attribute = node.attribute(std::string(name).c_str());
            return attribute ? std::optional<std::string_view>(attribute.value()) : std::nullopt;
        });
        for (const auto& property : properties) {
            Try(kind, property,
                [&] { descriptor(property)->SetFromText(element, property.value, attributes); });
        }
        for (const auto& event : events) {
            Attach(element, kind, event.name, event.value, event.offset);
        }
    }

    // A value that the property refuses fails the load at the attribute.
    template <class F> void Try(const ElementKind& kind, const Value& property, F&& use) const
    {
        try {
            // Only Platform::Error is given a place in the markup; other exceptions pass through
            // unchanged.
            use();
        } catch (const Platform::Error& error) {
            Fail(property.offset,
                 "bad value for " + kind.name + "." + std::string(property.name) + ": " + error.what());
        }
    }

    // Checks a name and notes it for later. Nothing reaches the page's scope until Walk has built
    // all elements.
    void RegisterName(Element& element, const Value& value)
    {
        std::string name(value.value);
        if (name.empty()) {
            Fail(value.offset, "x:Name is empty");
        }
        if (auto first = names_.find(name); first != names_.end()) {
            Fail(value.offset, "duplicate name \"" + name + "\" (first given at line " +
                                   std::to_string(TextPosition::Of(document_.text, first->second).line) +
                                   ")");
        }
        // The scope holds no name from this load yet, so a match here was registered before it.
        if (page_.OwnNameScope().Contains(name)) {
            Fail(value.offset, "the name \"" + name + "\" is already registered in the page");
        }
        // The map takes a copy first, because the next line moves the string away.
        names_.emplace(name, value.offset);
        pendingNames_.emplace_back(std::move(name), &element);
    }

    // Compares the dotted markup name in C++ form: "App.MainPage" becomes "App::MainPage". The
    // attribute may be left out, as Walk has already tested the page itself.
    void CheckClass(const Value& value, bool isRoot)
    {
        if (!isRoot) {
            Fail(value.offset, "x:Class belongs on the root element only");
        }
        std::string cppName;
        for (char c : value.value) {
            cppName += c == '.' ? std::string("::") : std::string(1, c);
        }
        if (cppName != document_.pageClass) {
            Fail(value.offset,
                 "x:Class \"" + std::string(value.value) + "\" is not the page class " + document_.pageClass);
        }
    }

    // Connects an event to the handler of that name, after checking that its parameter types match
    // what the event passes.
    void Attach(Element& element, const ElementKind& kind, std::string_view eventName,
                std::string_view handlerName, std::ptrdiff_t offset)
    {
        const auto& slot = kind.events.find(eventName)->second;
        auto handler = std::find_if(document_.handlers.begin(), document_.handlers.end(),
                                    [&](const MarkupHandler& h) { return h.Name() == handlerName; });
        if (handler == document_.handlers.end()) {
            Fail(offset, "no handler named \"" + std::string(handlerName) + "\"");
        }
        const auto& parameters = handler->ParameterTypes();
        // The size test comes before the two lookups, which would otherwise read past a shorter
        // list. The sender must be exactly a Ptr to Object, while the second parameter may be any
        // of the slot's argument types.
        bool fits = handler->CanInvoke() && parameters.size() == 2 &&
                    *parameters[0] == typeid(Platform::Ptr<Platform::Object>) &&
                    std::any_of(slot.argumentTypes.begin(), slot.argumentTypes.end(),
                                [&](const std::type_info* type) { return *type == *parameters[1]; });
        if (!fits) {
            Fail(offset,
                 "the handler \"" + handler->Name() + "\" takes " + describe(parameters) + " but " +
                     kind.name + "." + std::string(eventName) + " gives " +
                     describe({&typeid(Platform::Ptr<Platform::Object>), slot.argumentTypes.front()}));
        }
        // Handlers are bound to the page, whichever element raises the event.
        slot.subscribe(element, handler->BindTo(page_));
    }

    // "prefix:local" or "local". A colon that leaves a part empty, or a second colon, is refused:
    // ":Spacing" must not pass for the attribute "Spacing".
    QualifiedName Split(std::string_view name, std::ptrdiff_t offset) const
    {
        auto colon = name.find(':');
        if (colon == std::string_view::npos) {
            return {{}, name};
        }
        if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos) {
            Fail(offset, std::string("\"").append(name).append("\" is not a name or prefix:name"));
        }
        // "x:Name" gives prefix "x" and local name "Name".
        return {name.substr(0, colon), name.substr(colon + 1)};
    }

    // The namespace that a prefix ("" for the default) stands for at `node`.
    std::optional<std::string_view> NamespaceOf(pugi::xml_node node, std::string_view prefix) const
    {
        // XML reserves this prefix, and it needs no declaration.
        if (prefix == "xml") {
            return "http://www.w3.org/XML/1998/namespace";
        }
        std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
        // Goes from the element outwards, so the nearest declaration wins over one further up.
        for (; node; node = node.parent()) {
            if (auto attribute = node.attribute(declaration.c_str())) {
                return std::string_view(attribute.value());
            }
        }
        return std::nullopt;
    }

    // Where the element's "<" is.
    static std::ptrdiff_t ElementOffset(pugi::xml_node node)
    {
        // offset_debug points at the element's name, one byte after the "<"; an unknown place, -1,
        // becomes the start of the text.
        return std::max<std::ptrdiff_t>(0, node.offset_debug() - 1);
    }

    // pugixml keeps no offsets of attributes: read them off the start tag, in document order.
    std::vector<std::ptrdiff_t> AttributeOffsets(pugi::xml_node node) const
    {
        std::vector<std::ptrdiff_t> offsets;
        std::string_view text = document_.text;
        // Without a known place of the element, every attribute takes the element's.
        std::size_t at = node.offset_debug() < 0
                             ? text.size()
                             : static_cast<std::size_t>(node.offset_debug()) + std::strlen(node.name());
        // Each round notes where a name starts and jumps past its quoted value. In <Label
        // Text="a>b" x:Name="t"> the scan starts at 6, just after the element name, and gives 7
        // and 18.
        for (;;) {
            while (at < text.size() && isSpace(text[at])) {
                ++at;
            }
            if (at >= text.size() || text[at] == '>' || text[at] == '/') {
                break;
            }
            offsets.push_back(static_cast<std::ptrdiff_t>(at));
            while (at < text.size() && text[at] != '=' && !isSpace(text[at])) {
                ++at;
            }
            auto quote = text.find_first_of("\"'", at);
            if (quote == std::string_view::npos) {
                break;
            }
            // Looks for the same kind of quote that opened the value, so a ">", "/" or other quote
            // inside it does not end the scan.
            auto close = text.find(text[quote], quote + 1);
            if (close == std::string_view::npos) {
                break;
            }
            at = close + 1;
        }
        // A start tag that the scan could not follow still gives the element's own place.
        auto count = static_cast<std::size_t>(std::distance(node.attributes_begin(), node.attributes_end()));
        // Only ever lengthens the list, which keeps the lookup by index in Configure within range.
        offsets.resize(std::max(offsets.size(), count), ElementOffset(node));
        return offsets;
    }

    // Faults found by the loader leave through here, which turns the byte offset into a line and
    // column.
    [[noreturn]] void Fail(std::ptrdiff_t offset, const std::string& what) const
    {
        auto [line, column] = TextPosition::Of(document_.text, offset);
        throw Platform::MarkupError(document_.file, line, column, what);
    }

    Element& page_;
    const MarkupDocument& document_;
    // Where each name was given, and what it names once the load succeeded.
    std::map<std::string, std::ptrdiff_t> names_;
    // The pointers refer to the page or to elements held by pageChildren or by their parents.
    std::vector<std::pair<std::string, Element*>> pendingNames_;
};

} // namespace

void XamlLoader::Load(Element& page, const MarkupDocument& document)
{
    Loading(page, document).Run();
}

} // namespace Forms
