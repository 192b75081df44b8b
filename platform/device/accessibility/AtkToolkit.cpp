/*
 * Answers ATK's utility class for the published tree by filling its function table with the
 * functions below. install() stores the root and sets the table; listeners then register through
 * it and receive ids. Signals reach the global listeners through GObject's emission hooks, while
 * key strokes arrive through keyStroke(), which calls the key listeners itself. The root and both
 * registries are statics shared by all of these without locking, so the calls belong on one
 * thread.
 */
#include "device/accessibility/AtkToolkit.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Device {

namespace {

// Handed out by reference, so that install() and uninstall() write the slot getRoot() reads. No
// reference is taken on the object: it must live until uninstall().
AtkObject*& root()
{
    static AtkObject* object = nullptr;
    return object;
}

// Listener ids to their signal and emission hook.
std::map<guint, std::pair<guint, gulong>>& listeners()
{
    static std::map<guint, std::pair<guint, gulong>> registered;
    return registered;
}

// Empty parts are kept and there is at least one: "a::b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

guint addGlobalListener(GSignalEmissionHook listener, const gchar* eventType)
{
    if (eventType == nullptr) {
        return 0;
    }
    // "ATK:AtkObject:state-change:focused" gives type AtkObject, signal state-change and detail
    // focused; the first part is not used.
    const std::vector<std::string> parts = split(eventType, ':');
    // The short forms ("window:create") are another toolkit's; atk-bridge then names the signal.
    if (parts.size() < 3) {
        return 0;
    }
    const GType type = g_type_from_name(parts[1].c_str());
    if (type == 0) {
        return 0;
    }
    // The type's signals exist once its class or interface has been made.
    if (G_TYPE_IS_INTERFACE(type)) {
        g_type_default_interface_ref(type);
    } else {
        g_type_class_ref(type);
    }
    const guint signal = g_signal_lookup(parts[2].c_str(), type);
    if (signal == 0) {
        return 0;
    }
    // Without a detail, 0 lets the hook hear the signal whatever its detail. The hook owns the
    // copy of the name, which g_free releases when the hook goes.
    const GQuark detail = parts.size() > 3 ? g_quark_from_string(parts[3].c_str()) : 0;
    const gulong hook = g_signal_add_emission_hook(signal, detail, listener, g_strdup(eventType), g_free);
    static guint lastId = 0;
    // Ids start at 1, as 0 tells the caller that nothing was registered.
    listeners().emplace(++lastId, std::pair{signal, hook});
    return lastId;
}

void removeGlobalListener(guint id)
{
    if (auto found = listeners().find(id); found != listeners().end()) {
        g_signal_remove_emission_hook(found->second.first, found->second.second);
        listeners().erase(found);
    }
}

// Key event listener ids to the listener and its data.
std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>>& keyListeners()
{
    static std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>> registered;
    return registered;
}

guint addKeyListener(AtkKeySnoopFunc listener, gpointer data)
{
    if (listener == nullptr) {
        return 0;
    }
    static guint lastId = 0;
    keyListeners().emplace(++lastId, std::pair{listener, data});
    return lastId;
}

void removeKeyListener(guint id)
{
    keyListeners().erase(id);
}

AtkObject* getRoot()
{
    return root();
}

const gchar* toolkitName()
{
    return "TavreliOS";
}

const gchar* toolkitVersion()
{
    return TAVREL_VERSION;
}

AtkUtilClass* utilClass()
{
    return ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
}

} // namespace

void AtkToolkit::install(AtkObject* object)
{
    root() = object;
    AtkUtilClass* util = utilClass();
    util->add_global_event_listener = addGlobalListener;
    util->remove_global_event_listener = removeGlobalListener;
    util->add_key_event_listener = addKeyListener;
    util->remove_key_event_listener = removeKeyListener;
    util->get_root = getRoot;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
}

bool AtkToolkit::keyStroke(const AtkKeyEventStruct& event)
{
    // A listener may remove itself or another while it is told.
    const auto listening = keyListeners();
    bool taken = false;
    for (const auto& [id, listener] : listening) {
        // The copied map still lists a listener removed during this stroke; one added meanwhile is
        // not in it and first hears the next stroke.
        if (keyListeners().count(id) != 0) {
            AtkKeyEventStruct copy = event;
            // The call stands left of the ||, so later listeners are told even after one took the
            // stroke.
            taken = listener.first(&copy, listener.second) != 0 || taken;
        }
    }
    return taken;
}

void AtkToolkit::uninstall()
{
    keyListeners().clear();
    // Each removal erases its entry, so the loop takes the first one afresh instead of advancing
    // an iterator.
    while (!listeners().empty()) {
        removeGlobalListener(listeners().begin()->first);
    }
    root() = nullptr;
}

} // namespace Device
