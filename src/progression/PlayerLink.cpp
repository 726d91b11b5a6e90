/*
 * Reaches the player component by its registered type name and works on it through the type's
 * reflection data. A link is built from a given rig or from the object tagged "Playr", and the
 * component found then is kept for later calls. Operations and the HP field are looked up by name
 * at each call; a failed call or HP write ends in a diagnostic log line, not in an error for the
 * caller.
 */
#include "progression/PlayerLink.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResolveContext.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace ward {

namespace {
constexpr const char* kPlayerType = "Player";

const hw::TypeInfo* PlayerType() {
    return hw::TypeRegistry::Instance().Find(kPlayerType);
}

hw::ResolveContext ContextOf(hw::Component& c) {
    hw::ResolveContext ctx;
    ctx.world = &c.world();
    ctx.self = &c.gameObject();
    ctx.scene = &c.gameObject().scene();
    return ctx;
}
}  // namespace

PlayerLink::PlayerLink(hw::GameObject* rig) {
    if (!rig) return;
    // The link stays empty when the type is not registered or the rig has no such component.
    if (const hw::TypeInfo* type = PlayerType()) player_ = type->FindOn(*rig);
}

PlayerLink PlayerLink::OfTaggedRig() {
    return PlayerLink(hw::GameObject::FindWithTag("Playr"));
}

hw::GameObject* PlayerLink::gameObject() const {
    return player_ ? &player_->gameObject() : nullptr;
}

void PlayerLink::Call(std::string_view operation) const {
    if (!player_) return;
    const hw::OperationInfo* op = player_->typeInfo()->FindOperation(operation);
    std::string error;
    if (!op || !op->invoke(*player_, nullptr, ContextOf(*player_), error))
        hw::Log::Diag("Player." + std::string(operation) + ": " +
                      (op ? error : std::string("no such operation")));
}

int PlayerLink::HP() const {
    if (!player_) return 0;
    const hw::FieldInfo* field = player_->typeInfo()->FindField("HP");
    if (!field) return 0;
    // The field's write() puts the member out as JSON; read(), used in SetHP, takes JSON in.
    hw::Json value = field->write(*player_);
    return value.is_number() ? value.get<int>() : 0;
}

void PlayerLink::SetHP(int hp) const {
    if (!player_) return;
    const hw::FieldInfo* field = player_->typeInfo()->FindField("HP");
    std::string error;
    if (!field || !field->read(*player_, hw::Json(hp), ContextOf(*player_), error))
        hw::Log::Diag("Player.HP: " + (field ? error : std::string("no such field")));
}

}  // namespace ward
