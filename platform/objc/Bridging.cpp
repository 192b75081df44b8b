/*
 * Builds the errors raised when a native instance and a C++ peer cannot be converted into each
 * other.
 */
#include "objc/Bridging.h"

#include "core/CastError.h"
#include "core/InvalidOperationError.h"
#include "core/TypeName.h"

#include <string>

namespace ObjC::detail {

void throwPeerMismatch(id object, const std::type_info& wanted, std::string_view where, int argument)
{
    // Argument 2 gives "argument 2 ", 0 gives "the receiver ", and a negative number, as peerAs
    // passes, leaves the subject out.
    std::string subject = argument < 0    ? ""
                          : argument == 0 ? "the receiver "
                                          : "argument " + std::to_string(argument) + " ";
    // The object must not be nil here; peerOf returns nullptr for nil before it gets this far.
    // Peer is polymorphic, so typeid(*peer) names the actual derived class.
    Peer* peer = object->peer();
    std::string has = peer == nullptr ? " has no peer (was it sent init?)"
                                      : " has a peer of class " + Platform::typeName(typeid(*peer));
    throw Platform::CastError(std::string(where) + ": " + subject + object->description() + has + ", not a " +
                              Platform::typeName(wanted));
}

void throwUnboundPeer(const Peer& peer)
{
    throw Platform::InvalidOperationError("a " + Platform::typeName(typeid(peer)) +
                                          " that is bound to no native instance cannot be sent in a message");
}

} // namespace ObjC::detail
