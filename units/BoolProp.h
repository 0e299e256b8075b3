#pragma once

// Unit BoolProp of the package.

namespace BoolProp {

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

}
