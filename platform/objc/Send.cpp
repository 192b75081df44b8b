/*
 * Builds the errors for the three ways a send can fail, in the order send() tests them: nil
 * receiver, no method for the selector, and a method of another signature.
 */
#include "objc/Send.h"

#include "core/InvalidOperationError.h"
#include "core/NullReferenceError.h"

namespace ObjC::detail {

namespace {

// Names the receiver's own class, even for an inherited method: a bad send of retain to an
// NSString reads "-[NSString retain]". The receiver must not be nil.
std::string site(id receiver, Selector selector)
{
    return "-[" + receiver->isa().name() + " " + selector.name() + "]";
}

} // namespace

void throwNilReceiver(Selector selector)
{
    // Gives the selector alone, since nil has no class to name.
    throw Platform::NullReferenceError("message \"" + selector.name() + "\" sent to nil");
}

void throwUnrecognizedSelector(id receiver, Selector selector)
{
    throw Platform::InvalidOperationError(
        site(receiver, selector) + ": unrecognized selector sent to instance " + receiver->description());
}

void throwSignatureMismatch(id receiver, Selector selector, const Method& method,
                            const std::string& sentSignature)
{
    throw Platform::InvalidOperationError(site(receiver, selector) + ": sent as " + sentSignature +
                                          ", but implemented as " + method.signature());
}

} // namespace ObjC::detail
