-- Mutes a real sink whose tarvello-safe-output ended without handing it back.
load_script("tarvello-safe-output.lua")
