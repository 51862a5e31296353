// Damage to the player: the one damage rule, knock-back, death and heat.
#pragma once

// Nothing while dying, while invulnerable unless forced, or for damage below 2.
void DamagePlayer(unsigned char silent, int damage, unsigned char forced);
// Starts a push in the direction (away from the source).
void KnockBackPlayer(short direction, unsigned char forced, unsigned char steep);
void KillPlayer();
void UpdatePlayerHeat();
