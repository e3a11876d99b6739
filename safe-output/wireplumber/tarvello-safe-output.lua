-- tarvello-safe-output fails quiet: where one of its safe sinks goes without having handed its
-- output back (the program killed, crashed, out of memory), the real sink it protected is
-- muted at once, before the streams moved back to it are heard there at the real sink's
-- 0 dB. The program, started again, un-mutes it and raises the level under its rule.
-- Loaded by the session manager, WirePlumber 0.4, from policy.lua.d/90-tarvello-safe-output.lua.

safe_sinks = ObjectManager {
  Interest { type = "node",
    Constraint { "tarvello.safe-output.sink", "is-present", type = "pw" },
  },
}

sinks = ObjectManager {
  Interest { type = "node",
    Constraint { "media.class", "equals", "Audio/Sink" },
  },
}

safe_sinks:connect("object-removed", function (_, node)
  local props = node.properties
  if props["tarvello.safe-output.handed-back"] == "true" then
    return
  end
  local real = props["tarvello.safe-output.sink"]
  for sink in sinks:iterate { Constraint { "node.name", "equals", real } } do
    sink:set_param("Props", Pod.Object {
      "Spa:Pod:Object:Param:Props", "Props", mute = true,
    })
    Log.warning(sink, "muted: its safe output ended without handing it back")
  end
end)

safe_sinks:activate()
sinks:activate()
