#pragma once

// Unit DateTimeProp of the package.

namespace DateTimeProp {

// Registers the unit's editors with the host.
void Register();

// The unit's start and stop, run by the package frame in unit order; each
// does its work once, however often it is called, until balanced.
void Initialization();
void Finalization();

}
