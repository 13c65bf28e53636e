#pragma once

// Root passes every permission check, so a case about a folder the user may not write proves nothing when
// the tests run as root (as CI does). Such a case calls this first: as an ordinary user it returns true and
// the case goes on here; as root it runs the same case again in a child process as the user "nobody",
// reports the child's result as its own and returns false, and the case returns at once.
bool continuesAsOrdinaryUser();
