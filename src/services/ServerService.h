// The server group of the publisher's services: the player's identity.
#pragma once
#include <string>

class ServerService {
public:
    const std::string& GetPlayerID() const { return _playerId; }
    void SetPlayerID(std::string id) { _playerId = std::move(id); }

private:
    std::string _playerId = "local-player";
};
