// The world's resource table, registered for the run, with the 3D item of every kind attached.
#pragma once
#include <memory>
#include "platform/Component.h"

class ListResources;
class Resource;

class WorldResources : public Component {
public:
    WorldResources();
    ~WorldResources() override;
    void OnDestroy() override;

    ListResources* table() const { return _table.get(); }
    // The kind at that position of the table (0 dollars, 1 Bitcoin, 2 Ethereum, 3 Dogecoin, 4 special coins).
    Resource* Kind(int number) const;

private:
    std::unique_ptr<ListResources> _table;
};
