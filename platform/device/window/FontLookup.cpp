/*
 * Finds font files through fontconfig, which is loaded at run time instead of being linked. The
 * first FontLookup binds the library's calls into one table that later ones share, while each
 * loads a configuration of its own and destroys it at the end. Both lookups build a pattern, let
 * the configuration and the defaults fill it in, ask for fonts and then check the answer
 * themselves, because fontconfig offers near matches too. A library or configuration that does not
 * load raises an error; a font that is not found is just nullopt.
 */
#include "device/window/FontLookup.h"

#include "core/InvalidOperationError.h"

#include <fontconfig/fontconfig.h>

#include <dlfcn.h>
#include <memory>
#include <string_view>

namespace Device {

// The calls of libfontconfig that the lookups make, bound once when it is first loaded.
struct FontconfigCalls
{
    // decltype only reads the type from the header and makes no reference to the function, so the
    // program needs no linking against fontconfig. A call added here also needs its bind() line in
    // loaded().
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts;
    decltype(&FcConfigDestroy) configDestroy;
    decltype(&FcConfigSubstitute) configSubstitute;
    decltype(&FcDefaultSubstitute) defaultSubstitute;
    decltype(&FcNameParse) nameParse;
    decltype(&FcPatternCreate) patternCreate;
    decltype(&FcPatternDestroy) patternDestroy;
    decltype(&FcPatternAddCharSet) patternAddCharSet;
    decltype(&FcPatternAddBool) patternAddBool;
    decltype(&FcPatternGetString) patternGetString;
    decltype(&FcPatternGetBool) patternGetBool;
    decltype(&FcPatternGetCharSet) patternGetCharSet;
    decltype(&FcCharSetCreate) charSetCreate;
    decltype(&FcCharSetDestroy) charSetDestroy;
    decltype(&FcCharSetAddChar) charSetAddChar;
    decltype(&FcCharSetHasChar) charSetHasChar;
    decltype(&FcFontMatch) fontMatch;
    decltype(&FcFontSort) fontSort;
    decltype(&FcFontSetDestroy) fontSetDestroy;
};

namespace {

constexpr const char* libraryName = "libfontconfig.so.1";

const FontconfigCalls& loaded()
{
    // Initialised once, even with several threads calling. If the lambda throws, the table stays
    // uninitialised and the next call tries again. The library is not closed after binding, so the
    // pointers stay good.
    static const FontconfigCalls calls = [] {
        // RTLD_NOW makes unresolved symbols fail here and not in the middle of a lookup;
        // RTLD_LOCAL keeps the library's names out of later symbol lookups.
        void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            throw Platform::InvalidOperationError(std::string("window display: fontconfig did not load: ") +
                                                  dlerror());
        }
        const auto bind = [&](auto& call, const char* name) {
            // The cast takes its type from the field, so the compiler cannot tell when the name
            // belongs to another function: field and string must agree in each line below.
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            if (call == nullptr) {
                throw Platform::InvalidOperationError(std::string("window display: ") + libraryName +
                                                      " has no " + name);
            }
        };
        FontconfigCalls bound{};
        bind(bound.initLoadConfigAndFonts, "FcInitLoadConfigAndFonts");
        bind(bound.configDestroy, "FcConfigDestroy");
        bind(bound.configSubstitute, "FcConfigSubstitute");
        bind(bound.defaultSubstitute, "FcDefaultSubstitute");
        bind(bound.nameParse, "FcNameParse");
        bind(bound.patternCreate, "FcPatternCreate");
        bind(bound.patternDestroy, "FcPatternDestroy");
        bind(bound.patternAddCharSet, "FcPatternAddCharSet");
        bind(bound.patternAddBool, "FcPatternAddBool");
        bind(bound.patternGetString, "FcPatternGetString");
        bind(bound.patternGetBool, "FcPatternGetBool");
        bind(bound.patternGetCharSet, "FcPatternGetCharSet");
        bind(bound.charSetCreate, "FcCharSetCreate");
        bind(bound.charSetDestroy, "FcCharSetDestroy");
        bind(bound.charSetAddChar, "FcCharSetAddChar");
        bind(bound.charSetHasChar, "FcCharSetHasChar");
        bind(bound.fontMatch, "FcFontMatch");
        bind(bound.fontSort, "FcFontSort");
        bind(bound.fontSetDestroy, "FcFontSetDestroy");
        return bound;
    }();
    return calls;
}

// The deleter is a pointer from the table, given with each object. unique_ptr does not call it for
// null, so a failed call needs no special care.
template <typename T> using Owned = std::unique_ptr<T, void (*)(T*)>;

} // namespace

// config_ is loaded through calls_, so calls_ has to be declared before it in the class: members
// are initialised in that order.
FontLookup::FontLookup() : calls_(loaded()), config_(calls_.initLoadConfigAndFonts())
{
    if (config_ == nullptr) {
        // The destructor does not run when the constructor throws, so configDestroy is not reached
        // with this null.
        throw Platform::InvalidOperationError("window display: fontconfig cannot load its configuration");
    }
}

FontLookup::~FontLookup()
{
    // A configuration of our own, so that nothing of fontconfig stays allocated after it.
    calls_.configDestroy(config_);
}

std::optional<std::string> FontLookup::file(const char* name) const
{
    Owned<FcPattern> pattern(calls_.nameParse(reinterpret_cast<const FcChar8*>(name)), calls_.patternDestroy);
    if (!pattern) {
        return std::nullopt;
    }
    // Both substitutions have to come before the match: the first applies the configuration's
    // rules, the second fills in what the pattern still leaves open.
    calls_.configSubstitute(config_, pattern.get(), FcMatchPattern);
    calls_.defaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Owned<FcPattern> match(calls_.fontMatch(config_, pattern.get(), &result), calls_.patternDestroy);
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // fontconfig answers with its closest font, of whatever family.
    const std::string_view wanted = std::string_view(name).substr(0, std::string_view(name).find(':'));
    // Only an exact match with the first family name counts. For "DejaVu Sans:bold" the wanted
    // part is "DejaVu Sans"; an alias such as "sans-serif" is answered with a real family's name
    // and so gives nullopt.
    if (!match || calls_.patternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        calls_.patternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        wanted != reinterpret_cast<const char*>(family)) {
        return std::nullopt;
    }
    // The characters belong to the matched pattern; they are copied into the result before match
    // is destroyed.
    return reinterpret_cast<const char*>(file);
}

std::optional<std::string> FontLookup::fileWith(char32_t character, bool color) const
{
    Owned<FcPattern> pattern(calls_.patternCreate(), calls_.patternDestroy);
    Owned<FcCharSet> wanted(calls_.charSetCreate(), calls_.charSetDestroy);
    calls_.charSetAddChar(wanted.get(), character);
    // The pattern takes a reference of its own to the set, so both owners can release theirs.
    calls_.patternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    if (color) {
        calls_.patternAddBool(pattern.get(), FC_COLOR, FcTrue);
    }
    calls_.configSubstitute(config_, pattern.get(), FcMatchPattern);
    calls_.defaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Untrimmed (FcFalse): trimming would drop fonts whose characters earlier ones already cover,
    // and with them perhaps the colour font asked for.
    Owned<FcFontSet> sorted(calls_.fontSort(config_, pattern.get(), FcFalse, nullptr, &result),
                            calls_.fontSetDestroy);
    // The list is sorted by closeness, and the character and colour in the pattern are only
    // preferences, so the first font that really has them is taken. A null list ends the loop at
    // once.
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        FcBool isColor = FcFalse;
        // The result is not checked because a font that does not state its colour leaves isColor
        // at FcFalse. Without `color`, fonts of either kind are accepted.
        calls_.patternGetBool(sorted->fonts[i], FC_COLOR, 0, &isColor);
        if (calls_.patternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch &&
            calls_.charSetHasChar(characters, character) && (!color || isColor) &&
            calls_.patternGetString(sorted->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            return reinterpret_cast<const char*>(file);
        }
    }
    return std::nullopt;
}

} // namespace Device
