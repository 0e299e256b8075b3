#pragma once

// The names the inspector runs under: the application's name and version,
// and the organisation its settings and history are kept under.

namespace inspector {

void SetUpApplicationIdentity(const char* version);

}
